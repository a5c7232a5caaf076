#pragma once
// What `quorvel-server admin` does with accounts. Nothing here reads or
// prints a password hash or a token.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/database.h"

namespace qv::server::accounts {

struct BanOutcome {
    bool added = false;                      // false: it was banned already
    std::optional<int64_t> existingAccount;  // an account already under that name
};
// Bars a nickname from sign-up, in any letter case. An account that already
// has it keeps it and keeps signing in.
BanOutcome BanNickname(storage::Database& db, const std::string& nick);

struct UserRow {
    int64_t id = 0;
    std::string nick;
    int64_t createdAt = 0;  // seconds since 1970 (UTC)
    int64_t tokens = 0;     // sign-ins still valid
};
std::vector<UserRow> ListUsers(storage::Database& db);

}  // namespace qv::server::accounts
