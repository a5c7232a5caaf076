#pragma once
// The store's own interface texts, from the localization table's "UI/Store…"
// labels.
#include <string>

#include "shell/online/store/map_store_category.h"

namespace qv::StoreTexts {

// "UI/Store" + the category's name ("New", "Map name", "Nickname" ...).
std::string Category(MapStoreCategory category);
// The like count as the viewer shows it: the heart icon and the number.
std::string Likes(int count);
// "Hidden: <reason>" for a map of one's own that moderation took down.
std::string Hidden(const std::string& reason);

}  // namespace qv::StoreTexts
