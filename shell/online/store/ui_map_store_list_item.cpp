#include "shell/online/store/ui_map_store_list_item.h"

#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "shell/online/store/store_texts.h"
#include "shell/online/store/ui_map_store_contracts.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

// Single precision throughout, as the rating arrives.
float UIMapStoreListItem::StarFill(float rating, int index) {
    const float d = rating - static_cast<float>(index);
    return d >= 1.0f ? 1.0f : std::fmod(d, 1.0f);
}

float UIMapStoreListItem::RightInset(float fill, float starWidth) {
    // One decimal, halves to even (0.25 gives 0.2): nearbyint rounds to even
    // in the default rounding mode.
    const float tenths = std::nearbyint(fill * 10.0f);
    return starWidth * (1.0f - tenths / 10.0f);
}

UIMapStoreListItem::UIMapStoreListItem(const UIMapStoreListItem& other) : Cloneable(other) {}

void UIMapStoreListItem::OnCreated() {
    Link();
    if (Button* button = Object().GetComponent<Button>()) button->OnClick.Add([this] { OnClick(); });
}

void UIMapStoreListItem::Link() {
    SceneObject& o = Object();
    auto label = [&o](const char* name) -> Label* {
        SceneObject* part = o.FindDescendant(name);
        return part != nullptr ? part->GetComponent<Label>() : nullptr;
    };
    title_ = label("ItemTitle");
    author_ = label("ItemAuthor");
    status_ = label("ItemStatus");
    ratings_.clear();
    for (int i = 0; i < StarCount; ++i) {
        SceneObject* star = o.FindDescendant("ItemStarMask" + std::to_string(i));
        if (star != nullptr) ratings_.push_back(star->GetComponent<RectLayout>());
    }
    if (!ratings_.empty() && ratings_.front() != nullptr) {
        const RectLayout& first = *ratings_.front();
        ratingSize_ = first.SizeDelta();
    }
}

void UIMapStoreListItem::Set(const MapStore::Item& item) {
    item_ = item;
    if (title_ != nullptr) title_->SetText(item.name);
    // One's own map taken down by moderation says so, and why, in place of
    // the author (oneself).
    if (author_ != nullptr) author_->SetText(item.hidden ? StoreTexts::Hidden(item.hiddenReason) : item.nick);
    if (status_ != nullptr) {
        std::string status = "(";
        status.append(std::to_string(item.reviewCount)).append(")/").append(std::to_string(item.playCount));
        status_->SetText(std::move(status));
    }
    for (size_t i = 0; i < ratings_.size(); ++i) {
        RectLayout* mask = ratings_[i];
        if (mask == nullptr) continue;
        const float fill = StarFill(item.rating, static_cast<int>(i));
        mask->Object().SetActive(fill > 0.0f);
        // The mask is pinned at its left edge: trimming its width trims the
        // star's right side.
        mask->SetSizeDelta(Vec2{ratingSize_.x - RightInset(fill, ratingSize_.x), ratingSize_.y});
    }
}

void UIMapStoreListItem::OnClick() {
    if (IUIMapStorePreview* store = FindEnclosing<IUIMapStorePreview>(Object())) store->OnClickListItem(item_);
}

}  // namespace qv
