#include "server/records/records.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <optional>

#include "mapdata/tiled.h"
#include "play/play_session.h"
#include "play/replay.h"
#include "play/route_check.h"
#include "server/accounts/accounts.h"

namespace qv::server::records {

namespace {

using nlohmann::json;
using storage::Database;
using storage::Query;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// The board's tables (constant texts: nothing of a request goes into SQL).
struct Tables {
    const char* maps;
    const char* times;
};
Tables Of(Board board) {
    return board == Board::Store ? Tables{"maps", "store_best_times"} : Tables{"expert_maps", "expert_best_times"};
}

std::string Sql(std::initializer_list<std::string_view> parts) {
    std::string sql;
    for (std::string_view p : parts) sql.append(p);
    return sql;
}

// The rank of a kept time: one past the times before it (faster, or as fast
// and kept earlier).
int64_t Rank(Database& db, Board board, int64_t mapId, int64_t timeMs, int64_t createdAt, int64_t accountId) {
    Query q = db.Prepare(Sql({"SELECT COUNT(*) FROM ", Of(board).times,
                              " WHERE map_id = ? AND (time_ms < ? OR (time_ms = ? AND (created_at < ?"
                              " OR (created_at = ? AND account_id < ?))))"}));
    q.Bind(1, mapId).Bind(2, timeMs).Bind(3, timeMs).Bind(4, createdAt).Bind(5, createdAt).Bind(6, accountId);
    return q.Step() ? q.Int(0) + 1 : 1;
}

double Seconds(int64_t ms) { return static_cast<double>(ms) / 1000.0; }

// Whether the replay was recorded on this document: on its bytes, or on the
// object as the download hands it out (the client sees only that).
bool RecordedOn(const Replay& replay, const std::string& document) {
    if (replay.MismatchWith(document).empty()) return true;
    const json parsed = json::parse(document, nullptr, false);
    return !parsed.is_discarded() && replay.MismatchWith(parsed.dump()).empty();
}

std::optional<double> PlayedThrough(const RecordOptions& options, const std::string& document,
                                    const std::string& replayText) {
    if (options.assetsDir.empty() || replayText.size() > Replay::MaxBytes) return std::nullopt;
    std::string why;
    const std::optional<Replay> replay = Replay::Parse(replayText, why);
    if (!replay || !RecordedOn(*replay, document)) return std::nullopt;
    Tiled tiled;
    try {
        tiled = Tiled::Read(document);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    PlaySession session(options.assetsDir);
    if (!session.Ok()) throw std::runtime_error(session.Error());
    const RouteOutcome outcome = PlayRoute(session, tiled, &replay->keys, MaxRouteSteps);
    if (!outcome.cleared) return std::nullopt;
    return outcome.playTime;
}

struct FoundMap {
    int64_t id = 0;
    std::string route;  // the store's author route
};

// The board's map by token, as the caller may see it (a hidden store map
// only by its author).
std::optional<FoundMap> FindMap(Database& db, Board board, const std::string& token,
                                const std::optional<accounts::UserAccount>& user) {
    if (board == Board::Expert) {
        Query q = db.Prepare("SELECT id FROM expert_maps WHERE token = ?");
        q.Bind(1, token);
        if (!q.Step()) return std::nullopt;
        return FoundMap{q.Int(0), ""};
    }
    Query q = db.Prepare("SELECT id, owner_id, hidden_reason, route FROM maps WHERE token = ?");
    q.Bind(1, token);
    if (!q.Step()) return std::nullopt;
    if (!q.IsNull(2) && !(user && user->id == q.Int(1))) return std::nullopt;
    return FoundMap{q.Int(0), q.Text(3)};
}

json BestTimes(Database& db, const ActionCall& call) {
    const std::string& boardName = call.String("board");
    if (boardName != "store" && boardName != "expert") return Refusal("CannotFoundMap");
    const Board board = boardName == "store" ? Board::Store : Board::Expert;
    const std::optional<accounts::UserAccount> user = accounts::FindUser(db, call.UserToken());
    const std::optional<FoundMap> map = FindMap(db, board, call.String("token"), user);
    if (!map) return Refusal("CannotFoundMap");
    json top = json::array();
    {
        Query q = db.Prepare(Sql({"SELECT accounts.nick, b.time_ms FROM ", Of(board).times,
                                  " b JOIN accounts ON accounts.id = b.account_id WHERE b.map_id = ?"
                                  " ORDER BY b.time_ms, b.created_at, b.account_id LIMIT ?"}));
        q.Bind(1, map->id).Bind(2, int64_t{BoardSize});
        while (q.Step()) {
            top.push_back({{"rank", static_cast<int64_t>(top.size()) + 1}, {"nick", q.Text(0)}, {"time", Seconds(q.Int(1))}});
        }
    }
    json mine = nullptr;
    if (user) {
        Query q = db.Prepare(Sql({"SELECT time_ms, created_at FROM ", Of(board).times, " WHERE map_id = ? AND account_id = ?"}));
        q.Bind(1, map->id).Bind(2, user->id);
        if (q.Step()) {
            mine = {{"rank", Rank(db, board, map->id, q.Int(0), q.Int(1), user->id)}, {"time", Seconds(q.Int(0))}};
        }
    }
    return {{"status", 0}, {"top", std::move(top)}, {"mine", std::move(mine)}, {"authorRoute", !map->route.empty()}};
}

json AuthorRoute(Database& db, const ActionCall& call) {
    const std::optional<accounts::UserAccount> user = accounts::FindUser(db, call.UserToken());
    const std::optional<FoundMap> map = FindMap(db, Board::Store, call.String("mapToken"), user);
    if (!map) return Refusal("CannotFoundMap");
    if (map->route.empty()) return Refusal("NoAuthorRoute");
    return {{"status", 0}, {"replay", map->route}};
}

}  // namespace

json KeepVerifiedClear(storage::DatabasePool& pool, const RecordOptions& options, Board board, int64_t mapId,
                       int64_t accountId, const std::string& replayText) {
    std::string document;
    {
        auto db = pool.Acquire();
        Query q = db->Prepare(Sql({"SELECT document FROM ", Of(board).maps, " WHERE id = ?"}));
        q.Bind(1, mapId);
        if (!q.Step()) return {{"verified", false}};
        document = q.Text(0);
    }
    // Played with no connection held: a long clear keeps no one waiting.
    const std::optional<double> time = PlayedThrough(options, document, replayText);
    if (!time) return {{"verified", false}};
    const int64_t ms = std::llround(*time * 1000.0);
    auto db = pool.Acquire();
    storage::Transaction tx(*db);
    db->Prepare(Sql({"INSERT INTO ", Of(board).times,
                     " (map_id, account_id, time_ms, replay, created_at) VALUES (?, ?, ?, ?, ?)"
                     " ON CONFLICT (map_id, account_id) DO UPDATE SET time_ms = excluded.time_ms,"
                     " replay = excluded.replay, created_at = excluded.created_at"
                     " WHERE excluded.time_ms < ",
                     Of(board).times, ".time_ms"}))
        .Bind(1, mapId)
        .Bind(2, accountId)
        .Bind(3, ms)
        .Bind(4, replayText)
        .Bind(5, Now())
        .Run();
    json answer{{"verified", true}, {"time", Seconds(ms)}};
    {
        Query best =
            db->Prepare(Sql({"SELECT time_ms, created_at FROM ", Of(board).times, " WHERE map_id = ? AND account_id = ?"}));
        best.Bind(1, mapId).Bind(2, accountId);
        if (best.Step()) {
            const int64_t bestMs = best.Int(0);
            const int64_t keptAt = best.Int(1);
            answer["best"] = Seconds(bestMs);
            answer["rank"] = Rank(*db, board, mapId, bestMs, keptAt, accountId);
        }
    }
    tx.Commit();
    return answer;
}

ActionHandler WithVerifiedClear(storage::DatabasePool& pool, RecordOptions options, Board board,
                                const char* tokenField, ActionHandler report) {
    return [&pool, options = std::move(options), board, tokenField, report = std::move(report)](const ActionCall& call) {
        json answer = report(call);
        const auto replay = call.Request().find("replay");
        if (answer.value("status", 1) != 0 || replay == call.Request().end() || !replay->is_string()) return answer;
        int64_t mapId = 0;
        int64_t accountId = 0;
        {
            auto db = pool.Acquire();
            const std::optional<accounts::UserAccount> user = accounts::FindUser(*db, call.UserToken());
            if (!user) return answer;
            const std::optional<FoundMap> map = FindMap(*db, board, call.String(tokenField), user);
            if (!map) return answer;
            mapId = map->id;
            accountId = user->id;
        }
        answer.update(KeepVerifiedClear(pool, options, board, mapId, accountId, replay->get<std::string>()));
        return answer;
    };
}

void AddRecordActions(ActionTable& table, storage::DatabasePool& pool) {
    table.Add("GetBestTimes", {{"board", FieldType::String}, {"token", FieldType::String}},
              [&pool](const ActionCall& call) {
                  auto db = pool.Acquire();
                  return BestTimes(*db, call);
              });
    table.Add("GetAuthorRoute", {{"mapToken", FieldType::String}}, [&pool](const ActionCall& call) {
        auto db = pool.Acquire();
        return AuthorRoute(*db, call);
    });
}

}  // namespace qv::server::records
