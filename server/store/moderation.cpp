#include "server/store/moderation.h"

namespace qv::server::store {

std::vector<MapRow> ListMaps(storage::Database& db) {
    storage::Query q = db.Prepare(
        "SELECT maps.id, maps.token, maps.name, accounts.nick, maps.created_at, maps.play_count,"
        " maps.clear_count, maps.like_count, maps.hidden_reason"
        " FROM maps JOIN accounts ON accounts.id = maps.owner_id ORDER BY maps.created_at DESC, maps.id DESC");
    std::vector<MapRow> rows;
    while (q.Step()) {
        MapRow row{q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4), q.Int(5), q.Int(6), q.Int(7), std::nullopt};
        if (!q.IsNull(8)) row.hiddenReason = q.Text(8);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool HideMap(storage::Database& db, const std::string& token, const std::string& reason) {
    return db.Prepare("UPDATE maps SET hidden_reason = ? WHERE token = ?")
               .Bind(1, reason.empty() ? std::string("Hidden by the operators") : reason)
               .Bind(2, token)
               .Run() > 0;
}

bool ShowMap(storage::Database& db, const std::string& token) {
    return db.Prepare("UPDATE maps SET hidden_reason = NULL WHERE token = ?").Bind(1, token).Run() > 0;
}

}  // namespace qv::server::store
