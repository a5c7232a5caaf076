/*
 * Turns server answers into shared entries and keeps their counts fresh. Both coroutines hold only
 * a weak_ptr while they wait and lock it afterwards. A fetch swaps in a whole new list, while a
 * report writes two counts into an entry already there. The report looks its entry up by token
 * once the answer is in, so a list fetched in the meantime is the one updated.
 */
#include "shell/online/expert/expert.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "online/client/server.h"

namespace qv {

namespace {

// A missing or non-integer status matches nothing; the type check comes first because get<int>()
// throws on text.
bool StatusIs(const nlohmann::json& answer, int status) {
    const auto it = answer.find("status");
    return it != answer.end() && it->is_number_integer() && it->get<int>() == status;
}

// Not awaited by anyone: the answer's counts go to the list while it lives.
Task<> SendReport(Server& server, std::weak_ptr<Expert> self, std::string action, std::string token,
                  std::string replay) {
    Server::Fields fields = Server::Fields::object();
    // Copied, not moved: the token is needed again after the wait to find the entry.
    fields["token"] = token;
    if (!replay.empty()) fields["replay"] = std::move(replay);
    const nlohmann::json answer = co_await server.Send(std::move(action), std::move(fields));
    if (const std::shared_ptr<Expert> alive = self.lock()) alive->ParseResult(answer, token);
}

}  // namespace

// The constructor is private, so make_shared cannot be used; a shared_ptr must own the object for
// weak_from_this() to work.
std::shared_ptr<Expert> Expert::Make(Server* server) { return std::shared_ptr<Expert>(new Expert(server)); }

Task<std::optional<std::string>> Expert::Get() {
    if (server_ == nullptr) co_return std::nullopt;
    // Taken before the wait, since `this` may be gone after it; from there on only `alive` is
    // used.
    const std::weak_ptr<Expert> self = weak_from_this();
    const nlohmann::json answer = co_await server_->Send("GetExpertMaps");
    const std::shared_ptr<Expert> alive = self.lock();
    if (!alive || !answer.is_object()) co_return std::nullopt;
    const auto status = answer.find("status");
    if (status == answer.end() || !status->is_number_integer()) co_return std::nullopt;
    // The transport failure stands for no answer at all.
    if (status->get<int>() == Server::Result::Of(Server::DefaultError()).status) co_return std::nullopt;
    if (status->get<int>() != 0) {
        const auto message = answer.find("message");
        co_return message != answer.end() && message->is_string() ? message->get<std::string>() : std::string("ServerError");
    }
    const auto list = answer.find("list");
    if (list == answer.end()) co_return std::nullopt;
    if (list->is_null()) {
        // Unlike an empty array, which stores a list of no entries, this makes HasList() false.
        alive->list_.reset();
        co_return std::string();
    }
    if (!list->is_array()) co_return std::nullopt;
    // Built aside, so an unreadable third item cannot leave two new entries in list_.
    Entries entries;
    entries.reserve(list->size());
    try {
        for (const nlohmann::json& item : *list) entries.push_back(std::make_shared<ExpertData>(ExpertData::FromJson(item)));
    } catch (const std::exception& e) {
        Log::Errorf("expert: the list cannot be read: ", e.what());
        co_return std::nullopt;
    }
    alive->list_ = std::move(entries);
    co_return std::string();
}

void Expert::Play(const std::string& token) { Report("PlayExpert", token); }

void Expert::Complete(const std::string& token, const std::string& replay) { Report("CompleteExpert", token, replay); }

void Expert::Report(const char* action, const std::string& token, const std::string& replay) {
    if (server_ != nullptr) SendReport(*server_, weak_from_this(), action, token, replay).Forget();
}

void Expert::ParseResult(const nlohmann::json& result, const std::string& token) {
    if (!result.is_object() || !StatusIs(result, 0)) return;
    const Entry entry = Find(token);
    if (!entry) return;
    const auto plays = result.find("playCount");
    const auto clears = result.find("clearCount");
    // Both counts are checked before either is written, so an entry never mixes a new count with
    // an old one.
    if (plays == result.end() || clears == result.end() || !plays->is_number_integer() || !clears->is_number_integer()) return;
    entry->playCount = plays->get<int32_t>();
    entry->clearCount = clears->get<int32_t>();
}

Expert::Entry Expert::Find(const std::string& token) const {
    for (const Entry& e : List()) {
        if (e->token == token) return e;
    }
    return nullptr;
}

int Expert::ClearedCount() const {
    int n = 0;
    for (const Entry& e : List()) n += e->clear ? 1 : 0;
    return n;
}

}  // namespace qv
