#pragma once
// What changed in this version, as the game server tells it: the notes are
// fetched once per run ("GetPatchNotes" with the game's version and the
// system language's name) and kept with the version they belong to. The
// version whose notes the player has seen is kept in the preference
// "ConfirmedPatchNote" ("0.0.0" until then).
//
// A refusal is kept for the run like an answer (its message says why); a
// fetch that could not reach the server is not kept, so the next Load tries
// again once the server answers. Loads asked for while one is on its way
// share its answer. One object per game run, owned by the game.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"

namespace qv {

class Prefs;
class Server;

class PatchNotes {
public:
    static constexpr std::string_view ConfirmedKey = "ConfirmedPatchNote";
    static constexpr std::string_view NoVersion = "0.0.0";

    // `server` and `prefs` must outlive the notes.
    PatchNotes(Server& server, Prefs& prefs, std::string appVersion, std::string language);
    PatchNotes(const PatchNotes&) = delete;
    PatchNotes& operator=(const PatchNotes&) = delete;

    // The server's answer (fetched on the first call of the run).
    Task<nlohmann::json> Load();
    // Load, then whether there are notes to show.
    Task<bool> Has();
    bool Fetched() const { return latest_.has_value(); }

    const std::string& Latest() const { return text_; }
    const std::string& LastMessage() const { return lastMessage_; }
    const std::string& LatestVersion() const { return latestVersion_; }
    const std::string& AppVersion() const { return appVersion_; }

    // The game's version is now the one whose notes were seen.
    void Confirm();
    std::string LastConfirm() const;

    // major.minor[.build[.revision]], each a decimal number; none otherwise.
    static std::optional<std::vector<long long>> ParseVersion(std::string_view text);
    // a < b: -1, equal: 0, a > b: 1 (missing parts count 0); none when
    // either is not a version.
    static std::optional<int> CompareVersions(std::string_view a, std::string_view b);

private:
    Task<nlohmann::json> Fetch();

    Server& server_;
    Prefs& prefs_;
    std::string appVersion_;
    std::string language_;
    std::optional<nlohmann::json> latest_;
    std::string text_;
    std::string lastMessage_;
    std::string latestVersion_{NoVersion};
    std::unique_ptr<CompletionSource<nlohmann::json>> loading_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qv
