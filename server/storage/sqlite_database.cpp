#include "server/storage/sqlite_database.h"

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace qv::server::storage {

namespace {

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what) {
    std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    if ((code & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(message);
    throw DatabaseError(message);
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    void Bind(int position, std::string_view text) override {
        Check(sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void Bind(int position, int64_t value) override {
        Check(sqlite3_bind_int64(stmt_, position, value));
    }
    void BindNull(int position) override {
        Check(sqlite3_bind_null(stmt_, position));
    }
    bool Step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The failed statement must be reset before it can run again.
        sqlite3_reset(stmt_);
        Fail(db_, rc, "step");
    }
    bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const override {
        const auto* text = sqlite3_column_text(stmt_, column);
        if (text == nullptr) return {};
        return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    int64_t Changes() const override { return sqlite3_changes64(db_); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, rc, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::filesystem::path& file) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = "cannot open " + file.string() + ": " + sqlite3_errstr(rc);
            sqlite3_close_v2(db_);
            throw DatabaseError(message);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, SqliteBusyTimeoutMs);
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        // The file read through a memory map (up to 256 MiB): a row not in
        // this connection's own page cache costs no read call and no copy,
        // which is most rows of a list in random order.
        Execute("PRAGMA mmap_size=268435456");
    }
    ~SqliteDatabase() override {
        statements_.clear();
        sqlite3_close_v2(db_);
    }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Statement& Compiled(std::string_view sql) override {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* stmt = nullptr;
            const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK) Fail(db_, rc, "prepare");
            it = statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, stmt)).first;
        }
        return *it->second;
    }
    void Execute(std::string_view sql) override {
        // Runs every statement of the text (a pragma answers with a row).
        const std::string text(sql);
        const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(db_, rc, "execute");
    }
    // The write lock at the start: a transaction that reads and then writes
    // never fails halfway on a lock another writer took in between.
    void Begin() override { Execute("BEGIN IMMEDIATE"); }
    void Commit() override { Execute("COMMIT"); }
    void Rollback() override {
        if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
    }
    int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }
    const Dialect& GetDialect() const override {
        static const Dialect dialect{"sqlite", "INTEGER PRIMARY KEY", "TEXT"};
        return dialect;
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

// SQLite counts every allocation of every connection under one process-wide
// lock unless told not to; with a connection per request worker that lock is
// where the workers queue. The server reads no such counts. The setting only
// takes before SQLite's first use in the process: later it is refused, and
// then the counts stay on.
void StopMemoryCounts() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::filesystem::path& file) {
    StopMemoryCounts();
    return std::make_unique<SqliteDatabase>(file);
}

}  // namespace qv::server::storage
