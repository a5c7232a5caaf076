#pragma once
// The expert list and its three server calls, one per interface (the
// expert scene holds it; whoever reports an expert clear reaches it there).
// The entries are shared objects: the list, the grid's cells and the map
// viewer hold the same ExpertData, so fresh counts show everywhere.
//
//   Get()             "GetExpertMaps": the list is replaced by the answer's
//                     "list" ("list": null leaves no list, so List() reads
//                     empty). The result is the text to show (empty on
//                     success, the answer's "message" on a refusal), or none
//                     when the call failed: no answer (the server cannot be
//                     reached), an answer without "list", or an item that
//                     cannot be read. A failed call keeps the list it had.
//   Play(token)       "PlayExpert" / "CompleteExpert", not awaited: the
//   Complete(token)   answer's counts go to the entry (ParseResult)
//   ParseResult       a status-0 answer's "playCount" and "clearCount" go to
//                     the first entry with the token; anything else (a
//                     failure, no such entry) changes nothing. The cleared
//                     mark stays as the last fetch gave it.
//
// Calls still in flight when the Expert goes end without touching it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/task/task.h"
#include "shell/online/expert/expert_data.h"

namespace qv {

class Server;

class Expert : public std::enable_shared_from_this<Expert> {
public:
    using Data = ExpertData;
    using Entry = std::shared_ptr<ExpertData>;
    using Entries = std::vector<Entry>;

    // `server` (not owned; null: every call fails as if unreachable).
    static std::shared_ptr<Expert> Make(Server* server);

    Task<std::optional<std::string>> Get();
    void Play(const std::string& token);
    // `replay`: the clear's replay text, for the map's verified times (empty: none).
    void Complete(const std::string& token, const std::string& replay = {});
    void ParseResult(const nlohmann::json& result, const std::string& token);

    // The list of the last good fetch, else an empty one.
    const Entries& List() const { return list_ ? *list_ : emptyList_; }
    bool HasList() const { return list_.has_value(); }
    // The first entry with the token (null: none).
    Entry Find(const std::string& token) const;
    // Entries this account has cleared.
    int ClearedCount() const;

    Server* GetServer() const { return server_; }

private:
    explicit Expert(Server* server) : server_(server) {}
    void Report(const char* action, const std::string& token, const std::string& replay = {});

    Server* server_;
    std::optional<Entries> list_;
    Entries emptyList_;
};

}  // namespace qv
