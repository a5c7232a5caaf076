#pragma once
// Expert maps: a list the operator curates, the same for every player.
//   GetExpertMaps  {}        → {"status":0,"list":[ITEM, ...]}, each ITEM
//                              {"map","token","name","playCount","clearCount","invalid","clear"}
//   PlayExpert     {"token"} → {"status":0,"playCount","clearCount"}
//   CompleteExpert {"token"} → {"status":0,"playCount","clearCount"}
// A player is the account of the envelope's user token, else the guest of a
// "guestToken" field, else the client address. A clear counts only when the
// same player started the map more often than it cleared it, so the counts
// cannot be raised by clears alone. "clear" is the calling account's (or
// guest's) own flag. An unknown token is refused with "CannotFoundMap".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "server/action_table.h"
#include "server/records/records.h"
#include "server/storage/database.h"

namespace qv::server::expert {

// Adds GetExpertMaps, PlayExpert and CompleteExpert.
// `records`: how a clear report's replay is played for the map's best times.
void AddExpertActions(ActionTable& table, storage::DatabasePool& pool, records::RecordOptions records = {});

// A map document text the list accepts: a JSON object with a width, a
// height and tile layers, at most this many bytes.
constexpr size_t MaxDocumentBytes = size_t{1} << 20;
// Empty when `document` can be listed, else why not.
std::string DocumentProblem(const std::string& document);

struct ExpertRow {
    int64_t id = 0;
    std::string token;
    std::string name;
    int64_t playCount = 0;
    int64_t clearCount = 0;
};
// Adds a map at the end of the list. Throws std::invalid_argument for a
// document DocumentProblem refuses or a name empty or over 40 characters.
ExpertRow AddExpert(storage::Database& db, const std::string& document, const std::string& name);
// False when no map has that id.
bool RemoveExpert(storage::Database& db, int64_t id);
// In list order (oldest first).
std::vector<ExpertRow> ListExperts(storage::Database& db);

// The expert maps of the seed file ({"maps":[{"kind":"expert","name",
// "document"},...]}), added once in the database's life: later starts, and a
// list the operator has emptied, import nothing. Returns how many were added;
// 0 as well when the file is missing (nothing is recorded then, so a later
// start with the file imports it). Throws std::runtime_error for a seed file
// that cannot be read.
int ImportExpertSeed(storage::Database& db, const std::filesystem::path& seedFile);

}  // namespace qv::server::expert
