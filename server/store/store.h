#pragma once
// The map store: players' maps in lists by category, downloaded by their
// map token, played, cleared, liked and rated.
//   GetMapList    {"sort","from","text"} → {"status":0,"maps":[item...]}; a page of
//                 PageSize; "NoMoreMap" when "from" is past the end of a list
//   DownloadMap   {"mapToken"} → {"status":0,"map":{document},"liked","disliked",
//                 "reviewed","likeCount","dislikeCount"}
//   LikeMap, LikeMapCancel, PlayMap, CompleteMap {"mapToken"}; RateMap {"mapToken","rating"}
//   DeleteMap, CopyMap {"mapToken"}: the owner only
// A caller is the account of the user token or the guest of "guestToken".
#include <cstdint>
#include <filesystem>
#include <string>

#include "server/action_table.h"
#include "server/records/records.h"
#include "server/storage/database.h"

namespace qv::server::store {

inline constexpr int64_t PageSize = 20;
// The Random list gives this many pages, then "NoMoreMap".
inline constexpr int64_t RandomPages = 5;

// A player's report of a map: one of these reasons, once per account and
// map, never the author's own. This many reports from distinct accounts
// hide the map from the lists.
inline constexpr const char* ReportReasons[] = {"Offensive", "Broken", "Copied", "Spam"};
inline constexpr int64_t ReportsToHide = 3;

// ReportMap {"mapToken","reason"} → {"status":0,"hidden":bool}; refusals
// "InvalidReportReason", "InvalidUser" (no account, or the author),
// "InvalidToken" (no such map, or hidden already), "AlreadyReportedMap".
void AddReportAction(ActionTable& table, storage::DatabasePool& pool);

// `records`: how a clear report's replay is played for the map's best times.
void AddStoreActions(ActionTable& table, storage::DatabasePool& pool, records::RecordOptions records = {});

// A new store map; returns its id. The route is the author's recorded clear
// (empty when none).
int64_t AddMap(storage::Database& db, int64_t ownerId, const std::string& name, const std::string& document,
               const std::string& route);

// On a store without maps, adds the seed file's store maps, each owned by an
// account of its author (made when missing, with a password no one knows).
// Returns the maps added; 0 when the store had maps or the file is absent.
// Throws std::runtime_error for a seed file that cannot be read.
int ImportSeedStoreMaps(storage::Database& db, const std::filesystem::path& seedFile);

}  // namespace qv::server::store
