/*
 * Serves texts by key from a table that is read and built only when first needed, with one mutex
 * over the table, the language choice and the record of what was logged. Lookups take the lock and
 * pass through BuildIfNeeded, which gets the table from Table() and fills its active texts.
 * Language changes drop those texts under the lock and raise the update once it is released, so
 * handlers can call back in. The mutex is not recursive, so the private helpers expect it to be
 * held and must not call the public methods.
 */
#include "ui/localize/localize.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "ui/localize/language_names.h"

namespace qv {

namespace {

// Unknown keys are logged one by one up to this many; later ones are not
// logged, so that a stream of made-up keys cannot grow the set without end.
constexpr size_t MaxReportedKeys = 256;
// Entries named in one log line; the rest are only counted.
constexpr size_t NamedPerLine = 8;

// Ten items give the first eight and then "...", each parted by the separator; exactly eight give
// no "...".
std::string NameSome(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < items.size() && i < NamedPerLine; ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    if (items.size() > NamedPerLine) text += std::string(separator) + "...";
    return text;
}

}  // namespace

// ---- UpdateEvent

int Localizer::UpdateEvent::Add(Handler handler) {
    const std::lock_guard lock(mutex_);
    // Ids only grow and are not reused after a removal, so an old id cannot remove a newer
    // handler.
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void Localizer::UpdateEvent::Remove(int id) {
    const std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

size_t Localizer::UpdateEvent::Count() const {
    const std::lock_guard lock(mutex_);
    return handlers_.size();
}

void Localizer::UpdateEvent::Raise() {
    // Handlers run from a copy with the lock released, so they can add or remove handlers without
    // a deadlock or a broken iteration. One added during the raise is not in the copy and waits
    // for the next raise.
    std::vector<std::pair<int, Handler>> snapshot;
    {
        const std::lock_guard lock(mutex_);
        snapshot = handlers_;
    }
    for (const auto& entry : snapshot) {
        bool stillThere = false;
        {
            // Looked up again before each call, so a handler that an earlier one has just removed
            // is skipped.
            const std::lock_guard lock(mutex_);
            stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                     [&entry](const auto& h) { return h.first == entry.first; });
        }
        // An empty handler can be registered but is passed over, since calling an empty
        // std::function throws.
        if (stillThere && entry.second) entry.second();
    }
}

// ---- Sources

Localizer::Source Localizer::FromAssets(const Assets& assets) {
    // The assets object is captured by copy because the source runs later, when the caller's
    // object may be gone; Default() passes a temporary.
    return [assets] { return assets.LoadText(AssetAddress); };
}

Localizer::Source Localizer::FromText(std::string json) {
    return [json = std::move(json)] { return AssetResult<std::string>::Success(json); };
}

// ---- Localizer

Localizer::Localizer(Source source, std::string systemLanguage)
    : source_(std::move(source)), systemLanguage_(std::move(systemLanguage)) {}

LocalizeDataAsset* Localizer::Table() {
    if (!opened_) {
        // Set before the attempt, so a failed read is remembered: later lookups neither read nor
        // log again until SetSource clears the flag.
        opened_ = true;
        AssetResult<std::string> text =
            source_ ? source_() : AssetResult<std::string>::Failure("no source for the table is set");
        if (!text) {
            Log::Errorf("Localize: the localization table cannot be read (", text.Error(), "); every text is empty");
            return nullptr;
        }
        std::vector<std::string> problems;
        AssetResult<LocalizeDataAsset> table = LocalizeDataAsset::Read(text.Value(), &problems);
        if (!table) {
            Log::Errorf("Localize: ", table.Error(), "; every text is empty");
            return nullptr;
        }
        if (!problems.empty()) {
            Log::Warningf("Localize: the localization table has ", problems.size(),
                          " damaged entries, left out or read in part: ", NameSome(problems, "; "));
        }
        data_.emplace(std::move(table).Value());
    }
    // This can be non-null even after a failed read, once an authoring call has put an empty table
    // in data_.
    return data_ ? &*data_ : nullptr;
}

std::string Localizer::ActiveLanguage() const {
    // An empty choice counts as no choice, so setting the current language to "" goes back to the
    // system language.
    return currentLanguage_ && !currentLanguage_->empty() ? *currentLanguage_ : systemLanguage_;
}

// True means that there is a table, not that it holds texts: with neither the wanted column nor an
// English one it still returns true and the texts are empty.
bool Localizer::BuildIfNeeded() {
    LocalizeDataAsset* table = Table();
    if (table == nullptr) return false;
    if (table->Built()) return true;

    const std::string language = ActiveLanguage();
    LocalizeDataAsset::BuildReport report;
    table->Build(language, &report);
    activeColumn_ = report.column;

    // Each language's gaps are reported the first time it is built.
    if (!reportedLanguages_.insert(language).second) return true;
    // This names the column really used, which is English when the wanted language has none. In
    // that case fallenBack is empty, because a text lacking in English has nothing left to fall
    // back to.
    const std::string shown = report.column >= 0 ? table->languages[static_cast<size_t>(report.column)].name : "";
    if (report.column < 0) {
        Log::Errorf("Localize: the localization table has neither a \"", language, "\" nor an \"",
                    LocalizeDataAsset::EnglishName, "\" column; every text is empty");
        // Stops here because without a column every key would be in the missing list, and the
        // error above already says so.
        return true;
    }
    if (!report.fallenBack.empty()) {
        Log::Warningf("Localize: ", report.fallenBack.size(), " texts have no ", shown,
                      " text and are shown in English: ", NameSome(report.fallenBack, ", "));
    }
    if (!report.missing.empty()) {
        Log::Warningf("Localize: ", report.missing.size(), " keys have no text in ", shown,
                      " nor in English: ", NameSome(report.missing, ", "));
    }
    return true;
}

std::string Localizer::Get(std::string_view key) {
    const std::lock_guard lock(mutex_);
    if (!BuildIfNeeded()) return {};
    // Returns a copy, since the found string belongs to the cache and another thread may drop it
    // once the lock is released.
    if (const std::string* text = data_->Find(key)) return *text;
    // The size is tested first, so the 257th unknown key is neither stored nor logged. A known key
    // with an empty text does not get here.
    if (reportedKeys_.size() < MaxReportedKeys && reportedKeys_.insert(std::string(key)).second) {
        Log::Warningf("Localize: unknown key \"", key, "\"");
    }
    return {};
}

bool Localizer::Contains(std::string_view key) {
    const std::lock_guard lock(mutex_);
    if (!BuildIfNeeded()) return false;
    const std::string* text = data_->Find(key);
    // A key without a text in the active column or in English is still in the cache, with an empty
    // string, and must count as not contained.
    return text != nullptr && !text->empty();
}

std::string Localizer::CurrentLanguage() const {
    const std::lock_guard lock(mutex_);
    return currentLanguage_.value_or(std::string{});
}

void Localizer::SetCurrentLanguage(std::string language) {
    {
        const std::lock_guard lock(mutex_);
        // An unset choice differs from "", so the first call with an empty name still goes through
        // and raises the update.
        if (currentLanguage_ == language) return;
        currentLanguage_ = std::move(language);
        // The old texts must go first, because BuildIfNeeded leaves a built table as it is,
        // whatever its language.
        if (LocalizeDataAsset* table = Table()) table->Invalidate();
        BuildIfNeeded();
    }
    onUpdate_.Raise();
}

void Localizer::Reload() {
    {
        const std::lock_guard lock(mutex_);
        // Only the active texts are dropped. The table in memory is kept, so the source is not
        // read again and authoring edits survive.
        if (LocalizeDataAsset* table = Table()) table->Invalidate();
        BuildIfNeeded();
    }
    onUpdate_.Raise();
}

std::string Localizer::SystemLanguage() const {
    const std::lock_guard lock(mutex_);
    return systemLanguage_;
}

bool Localizer::IsKorean() const {
    const std::lock_guard lock(mutex_);
    // Tests the device's language, not the language chosen over it.
    return systemLanguage_ == "Korean";
}

void Localizer::SetSystemLanguage(std::string_view languageOrLocale) {
    {
        const std::lock_guard lock(mutex_);
        std::string language = LanguageFromUserText(languageOrLocale);
        if (language == systemLanguage_) return;
        const std::string before = ActiveLanguage();
        systemLanguage_ = std::move(language);
        // A chosen language hides the system one: with "English" chosen, going from Korean to
        // Japanese changes no text, so nothing is rebuilt or raised.
        if (ActiveLanguage() == before) return;
        // Rebuilt on the next lookup, for which the update asks.
        if (data_) data_->Invalidate();
    }
    onUpdate_.Raise();
}

void Localizer::SetSource(Source source) {
    {
        const std::lock_guard lock(mutex_);
        source_ = std::move(source);
        // Everything derived from the old table goes, authoring edits included, and the log
        // records are cleared so that the new table's problems are reported. Both language
        // settings stay.
        data_.reset();
        opened_ = false;
        activeColumn_ = -1;
        reportedKeys_.clear();
        reportedLanguages_.clear();
    }
    onUpdate_.Raise();
}

bool Localizer::HasTable() {
    const std::lock_guard lock(mutex_);
    return Table() != nullptr;
}

int Localizer::ActiveColumn() {
    const std::lock_guard lock(mutex_);
    return BuildIfNeeded() ? activeColumn_ : -1;
}

// Authoring works on the table as read, or on an empty one when none could be.
bool Localizer::AddTerm(int lanIndex, std::string_view key, std::string_view value) {
    const std::lock_guard lock(mutex_);
    if (Table() == nullptr) data_.emplace();
    // The table drops its active texts itself, so the next lookup sees the edit. No update is
    // raised for it.
    return data_->AddTerm(lanIndex, key, value);
}

int Localizer::TryAddLanguage(std::string_view language) {
    const std::lock_guard lock(mutex_);
    if (Table() == nullptr) data_.emplace();
    const int column = data_->TryAddLanguage(language);
    // A new column may be the one the active language names.
    data_->Invalidate();
    return column;
}

std::vector<std::string> Localizer::GetTerms() {
    const std::lock_guard lock(mutex_);
    if (Table() == nullptr) return {};
    // The table hands out a reference to its own key list; it is copied here while the lock is
    // still held.
    return data_->GetTerms();
}

void Localizer::Clear() {
    const std::lock_guard lock(mutex_);
    if (LocalizeDataAsset* table = Table()) table->Clear();
}

// ---- Localize

Localizer& Localize::Default() {
    // Built by the first caller, and the language guarantees that this happens once even with
    // several threads. The locale variables are read at that moment only.
    static Localizer instance(Localizer::FromAssets(Assets()), SystemLanguageFromEnvironment());
    return instance;
}

}  // namespace qv
