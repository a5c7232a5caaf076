#pragma once
// The schema grows by numbered migrations. The table schema_version holds
// one row per migration applied; each migration runs once, in its own
// transaction, together with its row, so a crash leaves it applied or not
// at all, and two processes starting at once apply it once between them.
#include <string>
#include <vector>

#include "server/storage/database.h"

namespace qv::server::storage {

struct Migration {
    int version;
    std::string name;
    // The statements, with "{ID}" standing for the dialect's auto-numbered
    // key column type and "{KEY}" for its byte-ordered text column type.
    std::vector<std::string> statements;
};

// The server's schema, oldest first.
const std::vector<Migration>& ServerMigrations();

// The highest version applied; 0 for a new database.
int SchemaVersion(Database& db);

// Applies the migrations past the database's version; returns how many ran.
int Migrate(Database& db, const std::vector<Migration>& migrations = ServerMigrations());

}  // namespace qv::server::storage
