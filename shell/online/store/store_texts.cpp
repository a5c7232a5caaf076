/*
 * Composes the store's labels from localized texts and rich-text markup.
 */
#include "shell/online/store/store_texts.h"

#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"

namespace qv::StoreTexts {

// The key is built from the server's name for the category, so Liked looks up "UI/StoreLiked";
// renaming a category needs a matching label.
std::string Category(MapStoreCategory category) {
    std::string key = "UI/Store";
    key.append(CategoryName(category));
    return Localize::Get(key);
}

std::string Likes(int count) {
    std::string text = "<sprite name=Heart>";
    text.append(std::to_string(count));
    return text;
}

std::string Hidden(const std::string& reason) { return StringBuild::Format(Localize::Get("UI/StoreHidden"), reason); }

}  // namespace qv::StoreTexts
