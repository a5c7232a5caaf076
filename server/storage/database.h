#pragma once
// The server's storage: prepared statements only. Values are bound by
// position (1-based, "?" in the text), rows are stepped one at a time, and
// writes that belong together run in a Transaction. A back-end is one
// connection; a DatabasePool lends one connection to one thread at a time.
//
// Shared statements are plain SQL that both SQLite and PostgreSQL read; what
// differs between the two (the auto-numbered key, how a write transaction
// starts, the placeholder spelling) lives in Dialect and in the back-end.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server::storage {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A UNIQUE, PRIMARY KEY or FOREIGN KEY rule refused a write.
class ConstraintError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The dialect pieces the schema is written with.
struct Dialect {
    std::string name;            // "sqlite", "postgresql"
    std::string autoIdColumn;    // an auto-numbered 64-bit primary key column type
    // A text column compared and ordered byte by byte, whatever the
    // database's language settings: the folded keys searched by prefix.
    std::string byteOrderedText;
};

class Statement {
public:
    virtual ~Statement() = default;
    virtual void Bind(int position, std::string_view text) = 0;
    virtual void Bind(int position, int64_t value) = 0;
    virtual void BindNull(int position) = 0;
    // Next row: true while there is one. A statement without rows (an insert)
    // runs to the end at the first call.
    virtual bool Step() = 0;
    virtual bool IsNull(int column) const = 0;
    virtual int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    // Rows changed by the last insert/update/delete.
    virtual int64_t Changes() const = 0;
    // Ends the run and forgets the bindings.
    virtual void Reset() = 0;
};

// A prepared statement in use: reset when it goes out of scope, so that a
// query read only partly never keeps a read open on its connection.
class Query {
public:
    explicit Query(Statement& statement) : st_(&statement) {}
    ~Query() { st_->Reset(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int position, std::string_view text) {
        st_->Bind(position, text);
        return *this;
    }
    Query& Bind(int position, int64_t value) {
        st_->Bind(position, value);
        return *this;
    }
    Query& BindNull(int position) {
        st_->BindNull(position);
        return *this;
    }
    bool Step() { return st_->Step(); }
    bool IsNull(int column) const { return st_->IsNull(column); }
    int64_t Int(int column) const { return st_->Int(column); }
    std::string Text(int column) const { return st_->Text(column); }
    // Steps to the end, for statements run for their effect; the rows changed.
    int64_t Run() {
        while (st_->Step()) {
        }
        return st_->Changes();
    }

private:
    Statement* st_;
};

class Database {
public:
    virtual ~Database() = default;
    // The statement for this text, ready to bind. Statements are kept per
    // connection and reused; one text is in use once at a time.
    Query Prepare(std::string_view sql) { return Query(Compiled(sql)); }
    // A statement without parameters or rows (schema changes).
    virtual void Execute(std::string_view sql) = 0;
    // The back-end's prepared statement for a text.
    virtual Statement& Compiled(std::string_view sql) = 0;
    virtual void Begin() = 0;  // a write transaction
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // The id the last insert gave an auto-numbered key.
    virtual int64_t LastInsertId() = 0;
    virtual const Dialect& GetDialect() const = 0;
};

// Begin on construction; rolls back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.Rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        db_.Commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

// Connections for one database address, opened as threads need them (at
// most `capacity`; a further thread waits for one to come back).
class DatabasePool {
public:
    using Opener = std::function<std::unique_ptr<Database>()>;
    DatabasePool(Opener open, size_t capacity);

    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db) : pool_(&pool), db_(std::move(db)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Database& operator*() const { return *db_; }
        Database* operator->() const { return db_.get(); }

    private:
        DatabasePool* pool_;
        std::unique_ptr<Database> db_;
    };
    Lease Acquire();

private:
    Opener open_;
    size_t capacity_;
    size_t opened_ = 0;
    std::vector<std::unique_ptr<Database>> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

// A pool for a database address: "sqlite:PATH" (the file is created when
// missing) or a PostgreSQL URL "postgresql://..." / "postgres://...". One
// connection is opened at once, so that an address that cannot be used fails
// at start. Throws DatabaseError for an address no back-end serves.
std::unique_ptr<DatabasePool> OpenPool(const std::string& url, size_t capacity);

}  // namespace qv::server::storage
