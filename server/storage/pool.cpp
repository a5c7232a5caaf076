/*
 * Lends database connections to threads and picks the back-end by the address prefix. Acquire()
 * reuses an idle connection, opens one while below capacity, or waits until a Lease's destructor
 * returns one. The pool must outlive its leases, which point back to it.
 */
#include "server/storage/database.h"
#include "server/storage/postgresql_database.h"
#include "server/storage/sqlite_database.h"

namespace qv::server::storage {

// Capacity 0 becomes 1, as Acquire() would otherwise wait forever.
DatabasePool::DatabasePool(Opener open, size_t capacity) : open_(std::move(open)), capacity_(capacity ? capacity : 1) {}

DatabasePool::Lease DatabasePool::Acquire() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || opened_ < capacity_; });
    if (!idle_.empty()) {
        std::unique_ptr<Database> db = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(db));
    }
    // Counted before unlocking, so that threads opening at the same time cannot exceed the
    // capacity.
    ++opened_;
    lock.unlock();
    try {
        return Lease(*this, open_());
    } catch (...) {
        // Frees the reserved place and wakes a waiter, which may then open a connection itself.
        lock.lock();
        --opened_;
        returned_.notify_one();
        throw;
    }
}

DatabasePool::Lease::~Lease() {
    // A moved-from lease holds nothing to return.
    if (!db_) return;
    // A connection goes back outside any transaction a fault left open.
    try {
        db_->Rollback();
    } catch (...) {
    }
    const std::lock_guard lock(pool_->mutex_);
    pool_->idle_.push_back(std::move(db_));
    pool_->returned_.notify_one();
}

std::unique_ptr<DatabasePool> OpenPool(const std::string& url, size_t capacity) {
    constexpr std::string_view sqlitePrefix = "sqlite:";
    if (url.rfind(sqlitePrefix, 0) == 0 && url.size() > sqlitePrefix.size()) {
        std::filesystem::path file = url.substr(sqlitePrefix.size());
        // Open once now, so that a path that cannot be used fails at start.
        auto pool = std::make_unique<DatabasePool>([file] { return OpenSqlite(file); }, capacity);
        // The temporary lease ends here, leaving its connection idle for the next Acquire().
        pool->Acquire();
        return pool;
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        auto pool = std::make_unique<DatabasePool>([url] { return OpenPostgresql(url); }, capacity);
        pool->Acquire();
        return pool;
    }
    const auto colon = url.find(':');
    throw DatabaseError("no database back-end for '" + (colon == std::string::npos ? url : url.substr(0, colon + 1)) +
                        "' (use sqlite:PATH or postgresql://...)");
}

}  // namespace qv::server::storage
