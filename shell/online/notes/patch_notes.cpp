/*
 * Gets the patch notes from the game server and keeps the answer in the object, so later readers
 * need no second request. Load chooses between the kept answer, the request already on its way and
 * a new Fetch, and Fetch leaves the text, version and message behind for the window to read. The
 * confirmed version and the version comparison let a caller decide whether the notes should be
 * shown.
 */
#include "shell/online/notes/patch_notes.h"

#include <charconv>

#include "engine/prefs/prefs.h"
#include "online/client/server.h"

namespace qv {

namespace {

// After this status Fetch leaves latest_ empty, which is what makes the next Load send the request
// again.
constexpr int TransportFailure = -3;

}  // namespace

PatchNotes::PatchNotes(Server& server, Prefs& prefs, std::string appVersion, std::string language)
    : server_(server), prefs_(prefs), appVersion_(std::move(appVersion)), language_(std::move(language)) {}

Task<nlohmann::json> PatchNotes::Load() {
    if (latest_) co_return *latest_;
    if (loading_ != nullptr) {
        // The task is taken before waiting, because Fetch moves loading_ away before it completes
        // the source.
        Task<nlohmann::json> shared = loading_->Task();
        co_return co_await std::move(shared);
    }
    co_return co_await Fetch();
}

Task<nlohmann::json> PatchNotes::Fetch() {
    // Set before the request is awaited, so that a Load arriving meanwhile finds it and shares the
    // answer.
    loading_ = std::make_unique<CompletionSource<nlohmann::json>>();
    const std::weak_ptr<int> alive = life_;
    Server::Fields fields;
    fields["version"] = appVersion_;
    fields["language"] = language_;
    nlohmann::json answer = co_await server_.Send("GetPatchNotes", std::move(fields));
    // The object may be gone after the wait; from here on members are touched, so a dead object
    // returns its local answer.
    if (alive.expired()) co_return answer;
    const Server::Result result = Server::Result::Of(answer);
    if (result.status == TransportFailure) {
        lastMessage_ = "ServerError";
    } else if (!result.Ok()) {
        latest_ = answer;
        lastMessage_ = result.status == static_cast<int32_t>(ErrorCode::ErrorMessage) ? result.message : "ServerError";
    } else {
        latest_ = answer;
        text_ = answer.value("content", std::string());
        latestVersion_ = answer.value("version", std::string(NoVersion));
    }
    // loading_ is emptied first, so a waiter resumed by TrySetResult already sees the finished
    // state.
    std::unique_ptr<CompletionSource<nlohmann::json>> done = std::move(loading_);
    done->TrySetResult(answer);
    co_return answer;
}

Task<bool> PatchNotes::Has() {
    co_await Load();
    co_return !text_.empty();
}

void PatchNotes::Confirm() {
    prefs_.SetString(ConfirmedKey, appVersion_);
    prefs_.Save();
}

std::string PatchNotes::LastConfirm() const { return prefs_.GetString(ConfirmedKey, NoVersion); }

std::optional<std::vector<long long>> PatchNotes::ParseVersion(std::string_view text) {
    std::vector<long long> parts;
    size_t at = 0;
    while (true) {
        const size_t dot = text.find('.', at);
        const std::string_view part = text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        long long value = 0;
        // Nine digits at most keep a part below 1000000000; the first-character test refuses "-2",
        // which from_chars would accept.
        if (part.empty() || part.size() > 9 || part[0] < '0' || part[0] > '9') return std::nullopt;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        at = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

std::optional<int> PatchNotes::CompareVersions(std::string_view a, std::string_view b) {
    const auto left = ParseVersion(a);
    const auto right = ParseVersion(b);
    if (!left || !right) return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        const long long l = i < left->size() ? (*left)[i] : 0;
        const long long r = i < right->size() ? (*right)[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

}  // namespace qv
