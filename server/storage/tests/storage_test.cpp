// The SQLite back-end on a real file in a folder of the test's own.
#include <gtest/gtest.h>

#include <thread>

#include "server/storage/migrations.h"
#include "server/storage/sqlite_database.h"
#include "server/tests/temp_folder.h"

namespace qv::server::storage {
namespace {

class Storage : public ::testing::Test {
protected:
    std::filesystem::path File() const { return temp_.Path() / "quorvel.db"; }
    test::TempFolder temp_;
};

int64_t CountMigrationRows(Database& db) {
    Query q = db.Prepare("SELECT COUNT(*) FROM schema_version");
    q.Step();
    return q.Int(0);
}

TEST_F(Storage, MigrationsRunOnceAcrossOpeningsOfTheSameFile) {
    const std::vector<Migration> migrations{
        {1, "first", {"CREATE TABLE a (id {ID}, name TEXT NOT NULL)"}},
        {2, "second", {"CREATE TABLE b (id {ID}, a_id BIGINT NOT NULL REFERENCES a(id))"}},
    };
    {
        auto db = OpenSqlite(File());
        EXPECT_EQ(SchemaVersion(*db), 0);
        EXPECT_EQ(Migrate(*db, {migrations[0]}), 1);
        EXPECT_EQ(SchemaVersion(*db), 1);
    }
    // A later start with one more migration applies only that one; a second
    // connection open at the same time finds nothing left to do.
    auto first = OpenSqlite(File());
    auto second = OpenSqlite(File());
    EXPECT_EQ(Migrate(*first, migrations), 1);
    EXPECT_EQ(Migrate(*second, migrations), 0);
    EXPECT_EQ(SchemaVersion(*second), 2);
    EXPECT_EQ(CountMigrationRows(*second), 2);
}

TEST_F(Storage, MigrationsRunByVersionAcrossGapsWhateverTheListOrder) {
    auto db = OpenSqlite(File());
    const Migration table{1, "table", {"CREATE TABLE a (id {ID}, name TEXT NOT NULL)"}};
    const Migration column{100, "column", {"ALTER TABLE a ADD COLUMN extra TEXT"}};
    const Migration index{200, "index", {"CREATE INDEX a_name ON a(name)"}};
    EXPECT_EQ(Migrate(*db, {index, table}), 2);
    EXPECT_EQ(SchemaVersion(*db), 200);
    // A lower number added later still runs once.
    EXPECT_EQ(Migrate(*db, {index, column, table}), 1);
    EXPECT_EQ(CountMigrationRows(*db), 3);
}

TEST_F(Storage, AFailingMigrationLeavesNoTraceAndNoVersion) {
    auto db = OpenSqlite(File());
    const std::vector<Migration> broken{{1, "broken", {"CREATE TABLE c (x TEXT)", "CREATE TABLE c (x TEXT)"}}};
    EXPECT_THROW(Migrate(*db, broken), DatabaseError);
    EXPECT_EQ(SchemaVersion(*db), 0);
    db->Execute("CREATE TABLE c (y TEXT)");  // the first table was rolled back too
}

TEST_F(Storage, BindsStepsRollsBackAndReportsConstraints) {
    auto db = OpenSqlite(File());
    ASSERT_EQ(Migrate(*db), static_cast<int>(ServerMigrations().size()));
    const char* insert = "INSERT INTO accounts (nick, nick_key, password_hash, created_at) VALUES (?, ?, ?, ?)";
    EXPECT_EQ(db->Prepare(insert).Bind(1, "Zoë").Bind(2, "zoë").Bind(3, "h").Bind(4, int64_t{7}).Run(), 1);
    const int64_t id = db->LastInsertId();
    // The same key again breaks the UNIQUE rule; a token of no account the
    // foreign key.
    EXPECT_THROW(db->Prepare(insert).Bind(1, "ZOË").Bind(2, "zoë").Bind(3, "h").Bind(4, int64_t{8}).Run(),
                 ConstraintError);
    EXPECT_THROW(db->Prepare("INSERT INTO user_tokens (token_hash, account_id, created_at) VALUES (?, ?, ?)")
                     .Bind(1, "t")
                     .Bind(2, id + 100)
                     .Bind(3, int64_t{0})
                     .Run(),
                 ConstraintError);
    {
        Transaction tx(*db);
        db->Prepare(insert).Bind(1, "Ann").Bind(2, "ann").Bind(3, "h").Bind(4, int64_t{9}).Run();
    }  // not committed
    {
        Query q = db->Prepare("SELECT nick, created_at, id FROM accounts ORDER BY id");
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Text(0), "Zoë");
        EXPECT_EQ(q.Int(1), 7);
        EXPECT_EQ(q.Int(2), id);
        EXPECT_FALSE(q.Step());
    }
    // A query left after its first row does not hold an old view of the
    // file: another connection's write is seen by the next statement.
    auto other = OpenSqlite(File());
    {
        Query peek = db->Prepare("SELECT id FROM accounts");
        ASSERT_TRUE(peek.Step());
    }
    other->Prepare(insert).Bind(1, "Bo").Bind(2, "bo").Bind(3, "h").Bind(4, int64_t{1}).Run();
    Query count = db->Prepare("SELECT COUNT(*) FROM accounts");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 2);
}

TEST_F(Storage, PoolLendsEachConnectionToOneThreadAtATime) {
    auto pool = OpenPool("sqlite:" + File().string(), 2);
    Migrate(*pool->Acquire());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 25; ++i) {
                auto db = pool->Acquire();
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                db->Prepare("INSERT INTO banned_nicknames (nick_key, created_at) VALUES (?, ?)")
                    .Bind(1, key)
                    .Bind(2, int64_t{0})
                    .Run();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    Query q = pool->Acquire()->Prepare("SELECT COUNT(*) FROM banned_nicknames");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 100);
    EXPECT_THROW(OpenPool("postgresql://u:secret@host/db", 1), DatabaseError);
}

}  // namespace
}  // namespace qv::server::storage
