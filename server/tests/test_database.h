#pragma once
// The database a server test runs on. By default a SQLite file in the test's
// folder; when QUORVEL_TEST_POSTGRESQL names the file holding the URL of the
// test run's PostgreSQL cluster (postgresql_cluster.sh), a schema of this
// test's own in that cluster, dropped at the end. A cluster that was asked
// for and cannot be reached fails the test.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "server/storage/postgresql_database.h"

namespace qv::server::test {

class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& folder) {
        const char* clusterFile = std::getenv("QUORVEL_TEST_POSTGRESQL");
        if (clusterFile == nullptr || *clusterFile == '\0') {
            url_ = "sqlite:" + (folder / "quorvel.db").string();
            return;
        }
        std::ifstream in(clusterFile);
        if (!(in >> base_)) throw storage::DatabaseError(std::string("no PostgreSQL cluster URL in ") + clusterFile);
        std::random_device random;
        schema_ = "test_" + std::to_string(random()) + std::to_string(random());
        storage::OpenPostgresql(base_)->Execute("CREATE SCHEMA " + schema_);
        url_ = base_;
        url_.append(base_.find('?') == std::string::npos ? "?" : "&").append("options=-csearch_path%3D").append(schema_);
    }
    ~TestDatabase() {
        if (schema_.empty()) return;
        try {
            storage::OpenPostgresql(base_)->Execute("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (...) {
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The address for OpenPool and for the server's --db.
    const std::string& Url() const { return url_; }
    bool Postgresql() const { return !schema_.empty(); }

private:
    std::string base_;
    std::string schema_;
    std::string url_;
};

}  // namespace qv::server::test
