#pragma once
// The operators' view of the store: every map with its counts, and hiding a
// map from the lists (its author still sees it, marked, with the reason).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/database.h"

namespace qv::server::store {

struct MapRow {
    int64_t id = 0;
    std::string token;
    std::string name;
    std::string author;
    int64_t createdAt = 0;
    int64_t playCount = 0;
    int64_t clearCount = 0;
    int64_t likeCount = 0;
    std::optional<std::string> hiddenReason;
};

// Newest first.
std::vector<MapRow> ListMaps(storage::Database& db);

// False when no map has the token. Hiding a hidden map replaces its reason;
// the reason is never empty (a default one stands in).
bool HideMap(storage::Database& db, const std::string& token, const std::string& reason);
bool ShowMap(storage::Database& db, const std::string& token);

}  // namespace qv::server::store
