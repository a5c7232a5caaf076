#pragma once
// The SQLite back-end: one connection to one database file, in WAL mode
// (readers never wait for the writer), foreign keys enforced, and a busy
// timeout so that writers of several threads or processes queue up instead
// of failing. Write transactions take the write lock at their start.
#include <filesystem>
#include <memory>

#include "server/storage/database.h"

namespace qv::server::storage {

inline constexpr int SqliteBusyTimeoutMs = 5000;

std::unique_ptr<Database> OpenSqlite(const std::filesystem::path& file);

}  // namespace qv::server::storage
