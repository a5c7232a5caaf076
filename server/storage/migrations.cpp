#include "server/storage/migrations.h"

#include <algorithm>
#include <ctime>

namespace qv::server::storage {

namespace {

void ReplaceAll(std::string& sql, std::string_view name, const std::string& with) {
    for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at)) {
        sql.replace(at, name.size(), with);
        at += with.size();
    }
}

std::string WithDialect(std::string sql, const Dialect& dialect) {
    ReplaceAll(sql, "{ID}", dialect.autoIdColumn);
    ReplaceAll(sql, "{KEY}", dialect.byteOrderedText);
    return sql;
}

// On PostgreSQL, servers starting at once take turns through the whole run,
// the version table's creation included; SQLite's write lock does that for
// each migration's transaction.
class MigrationTurn {
public:
    explicit MigrationTurn(Database& db) : db_(db), shared_(db.GetDialect().name == "postgresql") {
        if (shared_) Lock("SELECT pg_advisory_lock(?)");
    }
    ~MigrationTurn() {
        try {
            if (shared_) Lock("SELECT pg_advisory_unlock(?)");
        } catch (...) {
        }
    }
    MigrationTurn(const MigrationTurn&) = delete;
    MigrationTurn& operator=(const MigrationTurn&) = delete;

private:
    void Lock(const char* sql) { db_.Prepare(sql).Bind(1, MigrationLockKey).Run(); }
    static constexpr int64_t MigrationLockKey = 0x71756f7276656c;  // any fixed number, the same in every server
    Database& db_;
    bool shared_;
};

void EnsureVersionTable(Database& db) {
    db.Execute(
        "CREATE TABLE IF NOT EXISTS schema_version ("
        " version INTEGER PRIMARY KEY,"
        " name TEXT NOT NULL,"
        " applied_at BIGINT NOT NULL)");
}

}  // namespace

const std::vector<Migration>& ServerMigrations() {
    // Nicknames are kept as typed and, for the uniqueness rule, folded to
    // lower case (nick_key). Tokens are kept only as their SHA-256 hex.
    static const std::vector<Migration> migrations{
        {1,
         "accounts",
         {"CREATE TABLE accounts ("
          " id {ID},"
          " nick TEXT NOT NULL,"
          " nick_key {KEY} NOT NULL UNIQUE,"
          " password_hash TEXT NOT NULL,"
          " created_at BIGINT NOT NULL)",
          "CREATE TABLE user_tokens ("
          " token_hash TEXT PRIMARY KEY,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " created_at BIGINT NOT NULL)",
          "CREATE INDEX user_tokens_account ON user_tokens(account_id)",
          "CREATE TABLE guests ("
          " id {ID},"
          " token_hash TEXT NOT NULL UNIQUE,"
          " created_at BIGINT NOT NULL)",
          "CREATE TABLE banned_nicknames ("
          " nick_key TEXT PRIMARY KEY,"
          " created_at BIGINT NOT NULL)"}},
        // The map store. A player key is "u<account id>" or "g<guest id>".
        // The average rating is kept ×100 so that the Rating list has an index.
        {100,
         "map store",
         {"CREATE TABLE maps ("
          " id {ID},"
          " token TEXT NOT NULL UNIQUE,"
          " owner_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " name TEXT NOT NULL,"
          " name_key {KEY} NOT NULL,"
          " document TEXT NOT NULL,"
          " route TEXT NOT NULL,"
          " created_at BIGINT NOT NULL,"
          " shuffle BIGINT NOT NULL,"
          " play_count BIGINT NOT NULL DEFAULT 0,"
          " clear_count BIGINT NOT NULL DEFAULT 0,"
          " like_count BIGINT NOT NULL DEFAULT 0,"
          " rating_sum BIGINT NOT NULL DEFAULT 0,"
          " rating_count BIGINT NOT NULL DEFAULT 0,"
          " rating_x100 BIGINT NOT NULL DEFAULT 0)",
          "CREATE INDEX maps_new ON maps(created_at, id)",
          "CREATE INDEX maps_plays ON maps(play_count, id)",
          "CREATE INDEX maps_rating ON maps(rating_x100, rating_count, id)",
          "CREATE INDEX maps_likes ON maps(like_count, play_count, id)",
          "CREATE INDEX maps_shuffle ON maps(shuffle)",
          "CREATE INDEX maps_owner ON maps(owner_id, created_at)",
          "CREATE INDEX maps_name ON maps(name_key, id)",
          "CREATE TABLE map_plays ("
          " map_id BIGINT NOT NULL REFERENCES maps(id) ON DELETE CASCADE,"
          " player TEXT NOT NULL,"
          " cleared INTEGER NOT NULL DEFAULT 0,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, player))",
          "CREATE TABLE map_likes ("
          " map_id BIGINT NOT NULL REFERENCES maps(id) ON DELETE CASCADE,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, account_id))",
          "CREATE INDEX map_likes_account ON map_likes(account_id, created_at)",
          "CREATE TABLE map_ratings ("
          " map_id BIGINT NOT NULL REFERENCES maps(id) ON DELETE CASCADE,"
          " player TEXT NOT NULL,"
          " rating INTEGER NOT NULL,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, player))"}},
        // A map an operator took out of the lists: the reason its author sees.
        {101, "hidden maps", {"ALTER TABLE maps ADD COLUMN hidden_reason TEXT"}},
        // Verified best times: the best clear of each account on each store
        // map whose replay the server played through, with it.
        {102,
         "verified best times",
         {"CREATE TABLE store_best_times ("
          " map_id BIGINT NOT NULL REFERENCES maps(id) ON DELETE CASCADE,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " time_ms BIGINT NOT NULL,"
          " replay TEXT NOT NULL,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, account_id))",
          "CREATE INDEX store_best_times_board ON store_best_times(map_id, time_ms, created_at)"}},
        // Players' reports of a store map: one per account and map, with its reason.
        {103,
         "map reports",
         {"CREATE TABLE map_reports ("
          " map_id BIGINT NOT NULL REFERENCES maps(id) ON DELETE CASCADE,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " reason TEXT NOT NULL,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, account_id))"}},
        // The public lists read only the shown maps: their indexes hold only
        // those, so that a deep page is counted off the index alone.
        {104,
         "shown map lists",
         {"CREATE INDEX maps_new_shown ON maps(created_at, id) WHERE hidden_reason IS NULL",
          "CREATE INDEX maps_plays_shown ON maps(play_count, id) WHERE hidden_reason IS NULL",
          "CREATE INDEX maps_rating_shown ON maps(rating_x100, rating_count, id) WHERE hidden_reason IS NULL",
          "CREATE INDEX maps_likes_shown ON maps(like_count, play_count, id) WHERE hidden_reason IS NULL",
          "CREATE INDEX maps_shuffle_shown ON maps(shuffle) WHERE hidden_reason IS NULL",
          "DROP INDEX maps_plays",
          "DROP INDEX maps_rating",
          "DROP INDEX maps_likes",
          "DROP INDEX maps_shuffle"}},
        // Expert maps: the operator's list with its counts; one row per
        // player and map ("u:ID" account, "g:ID" guest, "a:ADDRESS" anyone
        // else) so that a clear counts only after a start by the same player.
        {200,
         "expert maps",
         {"CREATE TABLE expert_maps ("
          " id {ID},"
          " token TEXT NOT NULL UNIQUE,"
          " name TEXT NOT NULL,"
          " document TEXT NOT NULL,"
          " play_count BIGINT NOT NULL,"
          " clear_count BIGINT NOT NULL,"
          " created_at BIGINT NOT NULL)",
          "CREATE TABLE expert_players ("
          " map_id BIGINT NOT NULL REFERENCES expert_maps(id) ON DELETE CASCADE,"
          " player TEXT NOT NULL,"
          " plays BIGINT NOT NULL,"
          " clears BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, player))",
          "CREATE INDEX expert_players_player ON expert_players(player)",
          "CREATE TABLE expert_seed (imported_at BIGINT NOT NULL)"}},
        // Cloud saves: one progress text per account and e-mail (folded to
        // lower case), so an e-mail named by another account is another save.
        {201,
         "cloud saves",
         {"CREATE TABLE cloud_saves ("
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " email_key TEXT NOT NULL,"
          " data TEXT NOT NULL,"
          " updated_at BIGINT NOT NULL,"
          " PRIMARY KEY (account_id, email_key))"}},
        {202,
         "patch notes",
         {"CREATE TABLE patch_notes ("
          " version TEXT NOT NULL,"
          " language_key TEXT NOT NULL,"
          " content TEXT NOT NULL,"
          " updated_at BIGINT NOT NULL,"
          " PRIMARY KEY (version, language_key))",
          "CREATE INDEX patch_notes_language ON patch_notes(language_key)"}},
        // The expert maps' verified best times, as the store's.
        {203,
         "expert best times",
         {"CREATE TABLE expert_best_times ("
          " map_id BIGINT NOT NULL REFERENCES expert_maps(id) ON DELETE CASCADE,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " time_ms BIGINT NOT NULL,"
          " replay TEXT NOT NULL,"
          " created_at BIGINT NOT NULL,"
          " PRIMARY KEY (map_id, account_id))",
          "CREATE INDEX expert_best_times_board ON expert_best_times(map_id, time_ms, created_at)"}},
        // The map editor: each account's save slots, one token per editor
        // visit (cleared by a play test, used by one upload, the play test's
        // route kept with it) and the uploads of each account, for the daily cap.
        {300,
         "map editor",
         {"CREATE TABLE editor_slots ("
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " slot BIGINT NOT NULL,"
          " document TEXT NOT NULL,"
          " saved_at BIGINT NOT NULL,"
          " PRIMARY KEY (account_id, slot))",
          "CREATE TABLE editor_tokens ("
          " token_hash TEXT PRIMARY KEY,"
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " created_at BIGINT NOT NULL,"
          " cleared_at BIGINT,"
          " play_time_ms BIGINT,"
          " replay TEXT,"
          " uploaded BIGINT NOT NULL DEFAULT 0)",
          "CREATE INDEX editor_tokens_account ON editor_tokens(account_id)",
          "CREATE TABLE editor_uploads ("
          " account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
          " uploaded_at BIGINT NOT NULL)",
          "CREATE INDEX editor_uploads_account ON editor_uploads(account_id, uploaded_at)",
          "CREATE INDEX maps_owner_name ON maps(owner_id, name_key)"}},
    };
    return migrations;
}

int SchemaVersion(Database& db) {
    const MigrationTurn turn(db);
    EnsureVersionTable(db);
    Query st = db.Prepare("SELECT MAX(version) FROM schema_version");
    if (!st.Step() || st.IsNull(0)) return 0;
    return static_cast<int>(st.Int(0));
}

int Migrate(Database& db, const std::vector<Migration>& migrations) {
    const MigrationTurn turn(db);
    EnsureVersionTable(db);
    // Lists are grown by several hands, each in its own range of numbers:
    // apply them by number, whatever order the list has them in.
    std::vector<const Migration*> ordered;
    for (const Migration& migration : migrations) ordered.push_back(&migration);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Migration* a, const Migration* b) { return a->version < b->version; });
    int applied = 0;
    for (const Migration* step : ordered) {
        const Migration& migration = *step;
        Transaction tx(db);
        // Read under the write lock: another process may have applied it.
        Query seen = db.Prepare("SELECT 1 FROM schema_version WHERE version = ?");
        seen.Bind(1, int64_t{migration.version});
        if (seen.Step()) continue;
        for (const std::string& sql : migration.statements) db.Execute(WithDialect(sql, db.GetDialect()));
        db.Prepare("INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)")
            .Bind(1, int64_t{migration.version})
            .Bind(2, migration.name)
            .Bind(3, static_cast<int64_t>(std::time(nullptr)))
            .Run();
        tx.Commit();
        ++applied;
    }
    return applied;
}

}  // namespace qv::server::storage
