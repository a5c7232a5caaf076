#pragma once
// Verified best times on the store's and the expert list's maps. A clear
// report ("CompleteMap", "CompleteExpert") may carry "replay": the replay
// text of the clear. The server plays it headless on the map as stored and,
// when it clears, keeps its play time as the account's best on that map
// (a faster one replaces it). The time is the simulation's own, not the
// client's word.
//
//   GetBestTimes {"board":"store"|"expert","token"} → {"status":0,
//       "top":[{"rank","nick","time"}...] (the 10 fastest, the earlier first
//       on a tie), "mine":{"rank","time"} or null, "authorRoute": bool}
//   GetAuthorRoute {"mapToken"} → {"status":0,"replay":TEXT}: the route the
//       author cleared the map with at its upload ("NoAuthorRoute" when none)
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/action_table.h"
#include "server/storage/database.h"

namespace qv::server::records {

enum class Board { Store, Expert };

inline constexpr int BoardSize = 10;
// The longest clear played: ten minutes of play.
inline constexpr int MaxRouteSteps = 60 * 60 * 10;

struct RecordOptions {
    // The game's shipped data (the catalogue the replays play with); empty:
    // replays are not played and no time is kept.
    std::string assetsDir;
};

// After a counted clear report of `accountId` on the map `mapId`: plays the
// replay and keeps its time when it is the account's best. The fields for
// the report's answer: "verified" (bool) and, when verified, "time" (this
// clear's seconds), "best" (the account's best seconds), "rank".
nlohmann::json KeepVerifiedClear(storage::DatabasePool& pool, const RecordOptions& options, Board board,
                                 int64_t mapId, int64_t accountId, const std::string& replayText);

// A clear report's handler that also keeps the verified time: when `report`
// answers status 0 and the request carries a "replay" text, the signed-in
// caller's replay is played on the map named by the request's `tokenField`
// (KeepVerifiedClear) and its fields join the answer.
ActionHandler WithVerifiedClear(storage::DatabasePool& pool, RecordOptions options, Board board,
                                const char* tokenField, ActionHandler report);

void AddRecordActions(ActionTable& table, storage::DatabasePool& pool);

}  // namespace qv::server::records
