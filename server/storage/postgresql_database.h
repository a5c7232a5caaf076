#pragma once
// The PostgreSQL back-end: one connection to one database, given as a
// connection URL ("postgresql://user:password@host:port/name?options").
// Statements are prepared once per connection. Write transactions take
// turns through one lock of the database, as on SQLite, so that several
// servers sharing the database see the same answers as one server.
#include <memory>
#include <string>
#include <string_view>

#include "server/storage/database.h"

namespace qv::server::storage {

std::unique_ptr<Database> OpenPostgresql(const std::string& url);

// The statement text with each "?" outside quoted text and comments spelled
// as PostgreSQL's numbered parameter ($1, $2, ...); `count` gets how many.
std::string NumberedParameters(std::string_view sql, int* count = nullptr);

}  // namespace qv::server::storage
