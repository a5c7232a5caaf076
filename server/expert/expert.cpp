/*
 * Keeps the expert maps in the database, serves them to players and counts their plays and clears.
 * A request handler takes a pooled connection, turns the caller into a player key and works on two
 * linked tables: expert_maps holds the totals, expert_players each player's own plays and clears.
 * A play must be recorded before a clear can count, and both tables change in one transaction so
 * that they stay in step. New maps, whether added singly or from the seed file, pass through
 * Insert, which checks them first and relies on its caller for the transaction.
 */
#include "server/expert/expert.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "server/accounts/accounts.h"
#include "server/random_hex.h"

namespace qv::server::expert {

namespace {

using nlohmann::json;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Counts the bytes that start a UTF-8 character by skipping continuation bytes (binary 10xxxxxx).
// "Ä" is C3 84: C3 is counted, 84 is not, giving 1. The text is not checked for being valid UTF-8.
size_t CodePoints(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Who plays: an account, a guest, or else the address the request came from.
std::string PlayerKey(storage::Database& db, const ActionCall& call) {
    const accounts::Caller caller = accounts::FindCaller(db, call);
    // The prefixes keep the three kinds of player apart in one column: account 7 is "u:7" and
    // guest 7 is "g:7". Changing them would cut stored rows off from their players.
    if (caller.user) return "u:" + std::to_string(caller.user->id);
    if (caller.guestId) return "g:" + std::to_string(*caller.guestId);
    return "a:" + std::string(call.Address());
}

// A map's totals as read from the database; the handlers raise this copy along with the row.
struct Counts {
    int64_t id = 0;
    int64_t plays = 0;
    int64_t clears = 0;
};

std::optional<Counts> FindMap(storage::Database& db, const std::string& token) {
    storage::Query q = db.Prepare("SELECT id, play_count, clear_count FROM expert_maps WHERE token = ?");
    q.Bind(1, token);
    if (!q.Step()) return std::nullopt;
    return Counts{q.Int(0), q.Int(1), q.Int(2)};
}

json CountsAnswer(const Counts& counts) {
    return {{"status", 0}, {"playCount", counts.plays}, {"clearCount", counts.clears}};
}

json GetExpertMaps(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const accounts::Caller caller = accounts::FindCaller(*db, call);
    // Stays empty for a caller who is neither account nor guest. There is no fallback to the
    // address as in PlayerKey, so such a caller sees no map marked as cleared.
    std::string player;
    if (caller.user) player = "u:" + std::to_string(caller.user->id);
    if (caller.guestId) player = "g:" + std::to_string(*caller.guestId);
    // The LEFT JOIN keeps maps this player never started, with a NULL `clears`. The player test
    // belongs in the ON clause: in a WHERE clause it would drop those maps from the list.
    storage::Query q = db->Prepare(
        "SELECT m.token, m.name, m.document, m.play_count, m.clear_count, p.clears"
        " FROM expert_maps m LEFT JOIN expert_players p ON p.map_id = m.id AND p.player = ?"
        " ORDER BY m.id");
    q.Bind(1, player);
    json list = json::array();
    while (q.Step()) {
        // The stored text is parsed so that the map goes out as a nested object. Insert has
        // checked that it parses.
        list.push_back({{"map", json::parse(q.Text(2))},
                        {"token", q.Text(0)},
                        {"name", q.Text(1)},
                        {"playCount", q.Int(3)},
                        {"clearCount", q.Int(4)},
                        {"invalid", false},
                        {"clear", !player.empty() && !q.IsNull(5) && q.Int(5) > 0}});
    }
    return {{"status", 0}, {"list", std::move(list)}};
}

json PlayExpert(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const std::string player = PlayerKey(*db, call);
    storage::Transaction tx(*db);
    std::optional<Counts> map = FindMap(*db, call.String("token"));
    // Returns before anything is written, so an unknown token leaves no player row behind.
    if (!map) return Refusal("CannotFoundMap");
    db->Prepare("UPDATE expert_maps SET play_count = play_count + 1 WHERE id = ?").Bind(1, map->id).Run();
    // The first play creates the player's row with 1 play and 0 clears; later plays add 1 to it.
    // The upsert needs (map_id, player) to be unique.
    db->Prepare(
          "INSERT INTO expert_players (map_id, player, plays, clears) VALUES (?, ?, 1, 0)"
          " ON CONFLICT (map_id, player) DO UPDATE SET plays = expert_players.plays + 1")
        .Bind(1, map->id)
        .Bind(2, player)
        .Run();
    tx.Commit();
    // The totals were read before the update: 5 read, 6 stored, so the copy is raised to answer 6.
    ++map->plays;
    return CountsAnswer(*map);
}

json CompleteExpert(storage::DatabasePool& pool, const ActionCall& call) {
    auto db = pool.Acquire();
    const std::string player = PlayerKey(*db, call);
    storage::Transaction tx(*db);
    std::optional<Counts> map = FindMap(*db, call.String("token"));
    if (!map) return Refusal("CannotFoundMap");
    // Only a clear of a started play counts; a clear without one changes
    // nothing and answers the counts as they are.
    const int64_t counted = db->Prepare(
                                  "UPDATE expert_players SET clears = clears + 1"
                                  " WHERE map_id = ? AND player = ? AND clears < plays")
                                .Bind(1, map->id)
                                .Bind(2, player)
                                .Run();
    // `counted` is the number of rows changed. With 2 plays and 1 clear the row goes to 2 clears;
    // a repeated report finds 2 < 2 false, changes no row and leaves the map's total alone.
    if (counted > 0) {
        db->Prepare("UPDATE expert_maps SET clear_count = clear_count + 1 WHERE id = ?")
            .Bind(1, map->id)
            .Run();
        ++map->clears;
    }
    tx.Commit();
    return CountsAnswer(*map);
}

// Opens no transaction itself, so that an import can group many inserts into one. Throws
// std::invalid_argument before writing if the document or name is refused.
ExpertRow Insert(storage::Database& db, const std::string& document, const std::string& name) {
    if (const std::string problem = DocumentProblem(document); !problem.empty()) {
        throw std::invalid_argument(problem);
    }
    // The limit is in code points, not bytes: forty "Ä" take 80 bytes and still fit.
    if (name.empty() || CodePoints(name) > 40) throw std::invalid_argument("a name has 1 to 40 characters");
    ExpertRow row;
    row.token = RandomHex(16);
    row.name = name;
    db.Prepare(
          "INSERT INTO expert_maps (token, name, document, play_count, clear_count, created_at)"
          " VALUES (?, ?, ?, 0, 0, ?)")
        .Bind(1, row.token)
        .Bind(2, name)
        .Bind(3, document)
        .Bind(4, Now())
        .Run();
    // Must directly follow the insert on the same connection, or it could name another row.
    row.id = db.LastInsertId();
    return row;
}

}  // namespace

// The handlers hold the pool by reference, so it must outlive the table.
void AddExpertActions(ActionTable& table, storage::DatabasePool& pool, records::RecordOptions records) {
    table.Add("GetExpertMaps", {}, [&pool](const ActionCall& call) { return GetExpertMaps(pool, call); });
    table.Add("PlayExpert", {{"token", FieldType::String}},
              [&pool](const ActionCall& call) { return PlayExpert(pool, call); });
    // A clear that carries its replay also plays it for the account's best time.
    table.Add("CompleteExpert", {{"token", FieldType::String}},
              records::WithVerifiedClear(pool, std::move(records), records::Board::Expert, "token",
                                         [&pool](const ActionCall& call) { return CompleteExpert(pool, call); }));
}

// Returns the first problem found. Size is tested first, so an oversized text is never parsed.
std::string DocumentProblem(const std::string& document) {
    if (document.size() > MaxDocumentBytes) return "the map document is over 1 MiB";
    // With exceptions off, bad JSON gives a discarded value, which is not an object; broken text
    // and a valid array such as [1,2] thus get the same message.
    const json parsed = json::parse(document, nullptr, false);
    if (!parsed.is_object()) return "the map document is not a JSON object";
    for (const char* key : {"width", "height"}) {
        const auto value = parsed.find(key);
        // The value must be written as a whole number: 9 passes, while 9.5, "9" and 0 are refused.
        if (value == parsed.end() || !value->is_number_integer() || value->get<int64_t>() <= 0) {
            return std::string("the map document has no positive '") + key + "'";
        }
    }
    const auto tiles = parsed.find("tile");
    if (tiles == parsed.end() || !tiles->is_array() || tiles->empty())
        return "the map document has no tile layers";
    return {};
}

ExpertRow AddExpert(storage::Database& db, const std::string& document, const std::string& name) {
    storage::Transaction tx(db);
    ExpertRow row = Insert(db, document, name);
    tx.Commit();
    return row;
}

bool RemoveExpert(storage::Database& db, int64_t id) {
    return db.Prepare("DELETE FROM expert_maps WHERE id = ?").Bind(1, id).Run() > 0;
}

std::vector<ExpertRow> ListExperts(storage::Database& db) {
    std::vector<ExpertRow> rows;
    storage::Query q =
        db.Prepare("SELECT id, token, name, play_count, clear_count FROM expert_maps ORDER BY id");
    while (q.Step())
        rows.push_back({q.Int(0), q.Text(1), q.Text(2), q.Int(3), q.Int(4)});
    return rows;
}

int ImportExpertSeed(storage::Database& db, const std::filesystem::path& seedFile) {
    {
        storage::Query done = db.Prepare("SELECT 1 FROM expert_seed");
        if (done.Step()) return 0;
    }
    std::ifstream in(seedFile, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str(), nullptr, false);
    if (!seed.is_object() || !seed.contains("maps") || !seed["maps"].is_array()) {
        throw std::runtime_error("seed file " + seedFile.string() + " has no \"maps\" list");
    }
    storage::Transaction tx(db);
    // Read again under the write lock: another process may have imported it.
    {
        storage::Query done = db.Prepare("SELECT 1 FROM expert_seed");
        if (done.Step()) return 0;
    }
    int added = 0;
    for (const json& map : seed["maps"]) {
        if (!map.is_object() || map.value("kind", "") != "expert") continue;
        try {
            Insert(db, map.at("document").get<std::string>(), map.at("name").get<std::string>());
        } catch (const std::exception& e) {
            // The number counts expert maps, not entries: in a list of expert, store, expert, a
            // fault in the third entry is reported as "expert map 2". Throwing here skips the
            // commit and the import marker.
            throw std::runtime_error("seed file " + seedFile.string() + ": expert map " +
                                     std::to_string(added + 1) + ": " + e.what());
        }
        ++added;
    }
    // Written in the same transaction as the maps, so they are recorded together. A seed file
    // without expert maps is marked as imported too.
    db.Prepare("INSERT INTO expert_seed (imported_at) VALUES (?)").Bind(1, Now()).Run();
    tx.Commit();
    return added;
}

}  // namespace qv::server::expert
