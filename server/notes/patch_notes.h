#pragma once
// Patch notes, per game version and language.
//   GetPatchNotes {"version","language"} → {"status":0,"content":TEXT,"version":V}
// The answer is the newest notes whose version is not above the caller's
// (a player of 1.4.1 gets the notes of 1.4.0; notes of a version the player
// does not have yet are never sent), in the caller's language when that
// version has it, else in English. A version text that is not dotted
// numbers gets the newest notes. No notes at all: "GameDataNotFound".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/action_table.h"
#include "server/storage/database.h"

namespace qv::server::notes {

constexpr size_t MaxContentBytes = 64 * 1024;

// major.minor[.build[.revision]], each a decimal number; none otherwise.
std::optional<std::vector<long long>> ParseVersion(std::string_view text);

// Adds GetPatchNotes.
void AddPatchNotesActions(ActionTable& table, storage::DatabasePool& pool);

// Sets (or replaces) the notes of a version in a language ("English",
// "Korean", ... matched in any letter case). Throws std::invalid_argument
// for a version that is not dotted numbers, an empty language, or content
// that is empty, over MaxContentBytes or not UTF-8 text.
void SetPatchNotes(storage::Database& db, const std::string& version, const std::string& language,
                   const std::string& content);

}  // namespace qv::server::notes
