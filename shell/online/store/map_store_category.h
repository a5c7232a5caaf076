#pragma once
// The store's lists. The server knows each by its name ("sort" of
// "GetMapList"), written exactly as the enumerators are.
#include <optional>
#include <string_view>

namespace qv {

enum class MapStoreCategory { New = 0, Random = 1, Plays = 2, Rating = 3, Liked = 4, Auto = 5, Map = 6, Nick = 7, MyMap = 8 };

// "New", "Random", ... "MyMap".
std::string_view CategoryName(MapStoreCategory category);
// The category of that exact name, if any.
std::optional<MapStoreCategory> CategoryFromName(std::string_view name);
// Liked and MyMap are the account's own lists.
bool NeedsAccount(MapStoreCategory category);
// Map and Nick ask for a search text first.
bool IsSearch(MapStoreCategory category);

}  // namespace qv
