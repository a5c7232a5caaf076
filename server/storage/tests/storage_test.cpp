// The storage back-end the run chose (a SQLite file in a folder of the
// test's own, or a schema of its own in the run's PostgreSQL cluster).
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "server/storage/migrations.h"
#include "server/storage/postgresql_database.h"
#include "server/storage/sqlite_database.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server::storage {
namespace {

class Storage : public ::testing::Test {
protected:
    // A new connection to the test's database.
    std::unique_ptr<Database> Open() const {
        const std::string& url = database_.Url();
        if (url.rfind("sqlite:", 0) == 0) return OpenSqlite(url.substr(7));
        return OpenPostgresql(url);
    }
    test::TempFolder temp_;
    test::TestDatabase database_{temp_.Path()};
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
        auto db = Open();
        EXPECT_EQ(SchemaVersion(*db), 0);
        EXPECT_EQ(Migrate(*db, {migrations[0]}), 1);
        EXPECT_EQ(SchemaVersion(*db), 1);
    }
    // A later start with one more migration applies only that one; a second
    // connection open at the same time finds nothing left to do.
    auto first = Open();
    auto second = Open();
    EXPECT_EQ(Migrate(*first, migrations), 1);
    EXPECT_EQ(Migrate(*second, migrations), 0);
    EXPECT_EQ(SchemaVersion(*second), 2);
    EXPECT_EQ(CountMigrationRows(*second), 2);
}

TEST_F(Storage, MigrationsApplyByNumberAcrossGapsWhateverTheListOrder) {
    // Version 200 indexes the table of version 100; the list has them the
    // other way round, and a later start adds 150 below the highest applied.
    const Migration low{100, "low", {"CREATE TABLE a (id {ID}, name TEXT)"}};
    const Migration high{200, "high", {"CREATE INDEX a_name ON a(name)"}};
    const Migration middle{150, "middle", {"CREATE TABLE c (x TEXT)"}};
    auto db = Open();
    EXPECT_EQ(Migrate(*db, {high, low}), 2);
    EXPECT_EQ(Migrate(*db, {high, middle, low}), 1);
    EXPECT_EQ(SchemaVersion(*db), 200);
    EXPECT_EQ(CountMigrationRows(*db), 3);
}

TEST_F(Storage, AFailingMigrationLeavesNoTraceAndNoVersion) {
    auto db = Open();
    const std::vector<Migration> broken{{1, "broken", {"CREATE TABLE c (x TEXT)", "CREATE TABLE c (x TEXT)"}}};
    EXPECT_THROW(Migrate(*db, broken), DatabaseError);
    EXPECT_EQ(SchemaVersion(*db), 0);
    db->Execute("CREATE TABLE c (y TEXT)");  // the first table was rolled back too
}

TEST_F(Storage, BindsStepsRollsBackAndReportsConstraints) {
    auto db = Open();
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
    auto other = Open();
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
    auto pool = OpenPool(database_.Url(), 2);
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
}

TEST_F(Storage, ServersStartingAtOnceApplyEachMigrationOnce) {
    Open();  // the SQLite file exists before the racers open it
    std::vector<int> applied(4, -1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < applied.size(); ++t) {
        threads.emplace_back([this, &applied, t] {
            try {
                applied[t] = Migrate(*Open());
            } catch (const DatabaseError&) {
            }
        });
    }
    for (auto& thread : threads) thread.join();
    int total = 0;
    for (int n : applied) {
        EXPECT_GE(n, 0);
        total += n;
    }
    EXPECT_EQ(total, static_cast<int>(ServerMigrations().size()));
    auto db = Open();
    EXPECT_EQ(CountMigrationRows(*db), static_cast<int64_t>(ServerMigrations().size()));
}

TEST_F(Storage, WriteTransactionsOfTwoConnectionsTakeTurns) {
    // Each writer reads the highest number and writes the next one; a writer
    // that read before the other's commit would write the same number again.
    auto first = Open();
    first->Execute("CREATE TABLE turns (n BIGINT PRIMARY KEY)");
    auto second = Open();
    const auto highest = [](Database& db) {
        Query q = db.Prepare("SELECT COUNT(*) FROM turns");
        q.Step();
        return q.Int(0);
    };
    const char* insert = "INSERT INTO turns (n) VALUES (?)";
    std::thread other;
    {
        Transaction tx(*first);
        const int64_t seen = highest(*first);
        other = std::thread([&] {
            Transaction later(*second);
            second->Prepare(insert).Bind(1, highest(*second) + 1).Run();
            later.Commit();
        });
        // Time for the other writer to run ahead, were it let.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_NO_THROW(first->Prepare(insert).Bind(1, seen + 1).Run());
        tx.Commit();
    }
    other.join();
    Query q = first->Prepare("SELECT COUNT(*), MAX(n) FROM turns");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 2);
    EXPECT_EQ(q.Int(1), 2);
}

TEST_F(Storage, ValuesComeBackAsBoundAndQuotedQuestionMarksStayText) {
    auto db = Open();
    db->Execute("CREATE TABLE v (n BIGINT, t TEXT)");
    const char* insert = "INSERT INTO v (n, t) VALUES (?, ?)";
    const int64_t values[] = {std::numeric_limits<int64_t>::min(), -1, 0, int64_t{1} << 40,
                              std::numeric_limits<int64_t>::max()};
    for (int64_t n : values) {
        db->Prepare(insert).Bind(1, n).Bind(2, "é?'\"\\ " + std::to_string(n)).Run();
        Query q = db->Prepare("SELECT n, t, n > ? FROM v WHERE n = ?");
        q.Bind(1, n - (n > 0 ? 1 : 0)).Bind(2, n);
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Int(0), n);
        EXPECT_EQ(q.Text(1), "é?'\"\\ " + std::to_string(n));
        EXPECT_EQ(q.Int(2), n > 0 ? 1 : 0);
        EXPECT_FALSE(q.Step());
    }
    db->Prepare(insert).BindNull(1).Bind(2, "").Run();
    Query nulls = db->Prepare("SELECT n, t FROM v WHERE n IS NULL");
    ASSERT_TRUE(nulls.Step());
    EXPECT_TRUE(nulls.IsNull(0));
    EXPECT_FALSE(nulls.IsNull(1));
    EXPECT_EQ(nulls.Text(1), "");
    // A question mark in quotes or a comment is no parameter.
    Query quoted = db->Prepare("SELECT '?' || ? || 'it''s?' -- which?\n");
    quoted.Bind(1, "x");
    ASSERT_TRUE(quoted.Step());
    EXPECT_EQ(quoted.Text(0), "?xit's?");
    EXPECT_THROW(db->Prepare("SELECT ?").Bind(2, "x"), DatabaseError);
}

TEST_F(Storage, AddressesNoBackEndServesAndUnreachableServersFailWithoutThePassword) {
    EXPECT_THROW(OpenPool("mysql://u:secret@127.0.0.1/db", 1), DatabaseError);
    EXPECT_THROW(OpenPool("sqlite:", 1), DatabaseError);
    for (const char* url : {"postgresql://u:secret@127.0.0.1:1/db", "postgres://u:secret@127.0.0.1:1/db"}) {
        try {
            OpenPool(url, 1);
            ADD_FAILURE() << url;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("PostgreSQL"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
}

// What only a server back-end does: a statement that failed inside a
// transaction spoils it, and a lost connection comes back.
class ServerStorage : public Storage {
protected:
    void SetUp() override {
        if (!database_.Postgresql()) GTEST_SKIP() << "a server back-end only";
    }
};

TEST_F(ServerStorage, ACommitAfterAFailedStatementFailsAndKeepsNothing) {
    auto db = Open();
    db->Execute("CREATE TABLE k (name TEXT PRIMARY KEY)");
    db->Prepare("INSERT INTO k (name) VALUES (?)").Bind(1, "a").Run();
    {
        Transaction tx(*db);
        db->Prepare("INSERT INTO k (name) VALUES (?)").Bind(1, "b").Run();
        EXPECT_THROW(db->Prepare("INSERT INTO k (name) VALUES (?)").Bind(1, "a").Run(), ConstraintError);
        EXPECT_THROW(tx.Commit(), DatabaseError);
    }
    Query q = db->Prepare("SELECT COUNT(*) FROM k");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 1);
}

TEST_F(ServerStorage, ALostConnectionFailsOneStatementAndThenServesAgain) {
    auto db = Open();
    const char* pidQuery = "SELECT pg_backend_pid()";
    int64_t pid = 0;
    {
        Query q = db->Prepare(pidQuery);
        ASSERT_TRUE(q.Step());
        pid = q.Int(0);
    }
    Open()->Prepare("SELECT pg_terminate_backend(?)").Bind(1, pid).Run();
    EXPECT_THROW(db->Prepare(pidQuery).Run(), DatabaseError);
    Query again = db->Prepare(pidQuery);  // prepared anew on the new connection
    ASSERT_TRUE(again.Step());
    EXPECT_NE(again.Int(0), pid);
}

}  // namespace
}  // namespace qv::server::storage
