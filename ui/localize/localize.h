#pragma once
// Texts by key in the player's language.
//
// A Localizer owns one table and the language choice made over it. The game
// has one for the whole process, reached through the static forwarders of
// `Localize`; tests and tools make their own.
//
// The table is read on the first lookup ("Assets/Localize.json" unless the
// owner gives another source) and kept. The language is the device's system
// language when the table has a column of that name, else English, and
// English stands in for every text the chosen column lacks. An unknown key
// gives the empty text. A table that cannot be read gives no texts at all;
// each of these is logged once.
//
// Calls may come from any thread. The update handlers run on the thread that
// changed the language, after the change is complete, outside any lock.
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_result.h"
#include "ui/localize/localize_data_asset.h"

namespace qv {

class Assets;

class Localizer {
public:
    // The table's JSON text, or why there is none: called once, on first use.
    using Source = std::function<AssetResult<std::string>()>;
    using Handler = std::function<void()>;

    // The table's address under the shipped assets.
    static constexpr std::string_view AssetAddress = "Assets/Localize.json";

    // The shipped table of `assets` (read when first needed).
    static Source FromAssets(const Assets& assets);
    // A table given as JSON text (tests and tools).
    static Source FromText(std::string json);

    // `systemLanguage` is the device's language name ("Korean"); empty when
    // the device names none that is known.
    Localizer(Source source, std::string systemLanguage);
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    // The text of `key` ("Error/ShortNickname"); empty when the table has no
    // such key or no text for it in any column that stands in.
    std::string Get(std::string_view key);
    // Get(key) would not be empty. Never logs: callers use it to ask whether
    // a text from outside (a server refusal) is a key.
    bool Contains(std::string_view key);

    // The language chosen over the system language; empty until set.
    std::string CurrentLanguage() const;
    // Chooses the language by name, rebuilds the texts and raises the update
    // when the name differs from the current one.
    void SetCurrentLanguage(std::string language);
    // Rebuilds the texts of the current language and raises the update.
    void Reload();

    // The device's language name, and whether it is Korean.
    std::string SystemLanguage() const;
    bool IsKorean() const;
    // The caller's choice of device language (a command line's "--lang"):
    // a name, a code or a locale ("Korean", "ko", "ko_KR.UTF-8"). Rebuilds
    // the texts and raises the update when the language changes.
    void SetSystemLanguage(std::string_view languageOrLocale);

    // Raised after the language changes. Add returns the id to remove the
    // handler with (never 0). A handler removed while the event is being
    // raised is not called after its removal.
    class UpdateEvent {
    public:
        int Add(Handler handler);
        void Remove(int id);
        void Raise();
        size_t Count() const;

    private:
        mutable std::mutex mutex_;
        std::vector<std::pair<int, Handler>> handlers_;
        int nextId_ = 1;
    };
    UpdateEvent& OnUpdate() { return onUpdate_; }

    // Replaces where the table comes from (the game's own asset folder); the
    // table is read again on the next lookup and the update is raised.
    void SetSource(Source source);

    // False when the table could not be read (then every text is empty).
    bool HasTable();
    // The column the active texts come from: -1 when there is none.
    int ActiveColumn();

    // Authoring (the table editor): see LocalizeDataAsset.
    bool AddTerm(int lanIndex, std::string_view key, std::string_view value);
    int TryAddLanguage(std::string_view language);
    std::vector<std::string> GetTerms();
    void Clear();

private:
    // With the lock held.
    LocalizeDataAsset* Table();
    // Builds the active texts when they are not built; false without a table.
    bool BuildIfNeeded();
    std::string ActiveLanguage() const;

    mutable std::mutex mutex_;
    Source source_;
    std::optional<LocalizeDataAsset> data_;
    bool opened_ = false;
    std::string systemLanguage_;
    std::optional<std::string> currentLanguage_;
    int activeColumn_ = -1;
    UpdateEvent onUpdate_;
    // What has been logged, so that each problem is logged once.
    std::set<std::string, std::less<>> reportedKeys_;
    std::set<std::string, std::less<>> reportedLanguages_;
};

// The process's localizer: the shipped table and the desktop's language.
class Localize {
public:
    // The table's location in the source tree, for the table editor.
    static constexpr std::string_view DataPath = "assets/Localize.json";

    // Created on first use over Assets() and the locale variables.
    static Localizer& Default();

    static std::string Get(std::string_view key) { return Default().Get(key); }
    static bool Contains(std::string_view key) { return Default().Contains(key); }
    static std::string CurrentLanguage() { return Default().CurrentLanguage(); }
    static void SetCurrentLanguage(std::string language) { Default().SetCurrentLanguage(std::move(language)); }
    static void Reload() { Default().Reload(); }
    static bool IsKorean() { return Default().IsKorean(); }
    static std::string SystemLanguage() { return Default().SystemLanguage(); }
    static void SetSystemLanguage(std::string_view languageOrLocale) { Default().SetSystemLanguage(languageOrLocale); }
    static Localizer::UpdateEvent& OnUpdate() { return Default().OnUpdate(); }

    static bool AddTerm(int lanIndex, std::string_view key, std::string_view value) {
        return Default().AddTerm(lanIndex, key, value);
    }
    static int TryAddLanguage(std::string_view language) { return Default().TryAddLanguage(language); }
    static std::vector<std::string> GetTerms() { return Default().GetTerms(); }
    static void Clear() { Default().Clear(); }
};

}  // namespace qv
