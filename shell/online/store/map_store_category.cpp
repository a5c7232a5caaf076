/*
 * Ties the category enumerators to the names the server knows, using the enumerator's value as the
 * index into one table.
 */
#include "shell/online/store/map_store_category.h"

#include <array>

namespace qv {

namespace {

// The order must follow the enumerators' values: Map is 6, so "Map" stands at index 6.
constexpr std::array<std::string_view, 9> Names = {"New",  "Random", "Plays", "Rating", "Liked",
                                                   "Auto", "Map",    "Nick",  "MyMap"};

}  // namespace

std::string_view CategoryName(MapStoreCategory category) {
    // A negative value becomes a huge size_t, so the one comparison below rejects both ends.
    const auto i = static_cast<size_t>(category);
    return i < Names.size() ? Names[i] : std::string_view{};
}

std::optional<MapStoreCategory> CategoryFromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<MapStoreCategory>(i);
    }
    return std::nullopt;
}

bool NeedsAccount(MapStoreCategory category) {
    return category == MapStoreCategory::Liked || category == MapStoreCategory::MyMap;
}

bool IsSearch(MapStoreCategory category) {
    return category == MapStoreCategory::Map || category == MapStoreCategory::Nick;
}

}  // namespace qv
