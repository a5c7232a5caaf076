#pragma once
// The map editor's calls (a signed-in account only: "InvalidUser" otherwise).
//   SaveMap   {"map","mapHash","slot"} → {"status":0}: the document text kept in
//             the account's slot; "mapHash" is the MD5 hex of the text
//   LoadMap   {"slot"} → {"status":0,"map":TEXT}; "EmptySlot" for a slot never saved
//   GetEditorToken {} → {"status":0,"editorToken"}: one per editor visit
//   CompleteEditorMap {"editorToken","playTime"[,"replay"]} → {"status":0}: the
//             visit's play test cleared; the replay (when sent) is its route
//   UploadMap {"editorToken","mapName","mapData"} → {"status":0}: the map into
//             the store, once per cleared visit
// Refusals: "InvalidSlot", "InvalidMapHash", "TooLargeDataSize", "EmptySlot",
// "InvalidToken", "ExpiredToken", "NotClearedMap", "WrongLengthMapName",
// "AlreadyUsingMapName", "InvalidMapData", "TooManyUploads", "InvalidReplay".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/action_table.h"
#include "server/storage/database.h"

namespace qv::server::editor {

inline constexpr int64_t SlotCount = 10;  // slots 1..SlotCount
inline constexpr size_t MaxMapBytes = 256 * 1024;
inline constexpr size_t MinNameUnits = 2;
inline constexpr size_t MaxNameUnits = 30;
inline constexpr int64_t UploadsPerDay = 10;
inline constexpr int64_t TokenLifeSeconds = 24 * 60 * 60;
// The longest route played at upload: ten minutes of play.
inline constexpr int ReplayMaxSteps = 60 * 60 * 10;

// The length of `text` (UTF-8) in UTF-16 units, as the game's name box counts.
size_t Utf16Length(std::string_view text);

// Where the catalogue is read from when a route is played (the game's assets).
struct EditorOptions {
    std::string assetsDir;
};
void AddEditorActions(ActionTable& table, storage::DatabasePool& pool, EditorOptions options);

}  // namespace qv::server::editor
