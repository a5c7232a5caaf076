// Players' reports of a store map. One report per account and map, with a
// reason from a short list; a map that enough accounts reported is hidden
// from the lists (as an operator's hide-map does), its author sees why.
#include <ctime>
#include <map>

#include "server/accounts/accounts.h"
#include "server/store/moderation.h"
#include "server/store/store.h"

namespace qv::server::store {

namespace {

using nlohmann::json;

json Report(storage::Database& db, const ActionCall& call) {
    const std::string& reason = call.String("reason");
    bool known = false;
    for (const char* r : ReportReasons) known = known || reason == r;
    if (!known) return Refusal("InvalidReportReason");
    storage::Transaction tx(db);
    const std::optional<accounts::UserAccount> user = accounts::FindUser(db, call.UserToken());
    if (!user) return Refusal("InvalidUser");
    storage::Query map = db.Prepare("SELECT id, owner_id, hidden_reason FROM maps WHERE token = ?");
    map.Bind(1, call.String("mapToken"));
    if (!map.Step() || !map.IsNull(2)) return Refusal("InvalidToken");
    const int64_t mapId = map.Int(0);
    if (map.Int(1) == user->id) return Refusal("InvalidUser");
    const int64_t added = db.Prepare(
                                "INSERT INTO map_reports (map_id, account_id, reason, created_at) VALUES (?, ?, ?, ?)"
                                " ON CONFLICT DO NOTHING")
                              .Bind(1, mapId)
                              .Bind(2, user->id)
                              .Bind(3, reason)
                              .Bind(4, static_cast<int64_t>(std::time(nullptr)))
                              .Run();
    if (added == 0) return Refusal("AlreadyReportedMap");
    // The reasons given so far; the most given one names the hiding.
    std::map<std::string, int64_t> reasons;
    int64_t reports = 0;
    {
        storage::Query q = db.Prepare("SELECT reason, COUNT(*) FROM map_reports WHERE map_id = ? GROUP BY reason");
        q.Bind(1, mapId);
        while (q.Step()) {
            reasons[q.Text(0)] = q.Int(1);
            reports += q.Int(1);
        }
    }
    bool hidden = false;
    if (reports >= ReportsToHide) {
        std::string most;
        int64_t count = 0;
        for (const auto& [r, n] : reasons) {
            if (n > count) most = r, count = n;
        }
        hidden = db.Prepare("UPDATE maps SET hidden_reason = ? WHERE id = ? AND hidden_reason IS NULL")
                     .Bind(1, "Reported by players: " + most)
                     .Bind(2, mapId)
                     .Run() > 0;
    }
    tx.Commit();
    return {{"status", 0}, {"hidden", hidden}};
}

}  // namespace

void AddReportAction(ActionTable& table, storage::DatabasePool& pool) {
    table.Add("ReportMap", {{"mapToken", FieldType::String}, {"reason", FieldType::String}},
              [&pool](const ActionCall& call) {
                  auto db = pool.Acquire();
                  return Report(*db, call);
              });
}

}  // namespace qv::server::store
