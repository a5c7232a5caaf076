#pragma once
// One cell of the store list: the map's name, its author (for one's own map
// hidden by moderation: "Hidden: <reason>"), "(ratings)/plays" and five
// rating stars. Each star is a masked fill image that shows only
// its left part: the mask's right inset is ratingSize.x × (1 − fill), the
// fill rounded to one decimal (halves to even); a star with no fill is
// hidden. Star i's fill is 1 when rating − i ≥ 1, else the remainder of
// rating − i (negative past the rating). A tap plays the button sound and
// opens the entry in the enclosing store.
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "shell/online/store/map_store.h"
#include "ui/toolkit/ui_scroller_item.h"

namespace qv {

class Label;
class RectLayout;

class UIMapStoreListItem : public Cloneable<UIMapStoreListItem, UIScrollerItem> {
public:
    static constexpr int StarCount = 5;

    // The star's shown share for a rating: what Set gives star `index`.
    static float StarFill(float rating, int index);
    // The mask's right inset for a fill (0: the whole star shows).
    static float RightInset(float fill, float starWidth);

    UIMapStoreListItem() = default;
    // A cloned cell finds its own parts by name when created.
    UIMapStoreListItem(const UIMapStoreListItem& other);

    void OnCreated() override;
    void Set(const MapStore::Item& item);
    const MapStore::Item& Item() const { return item_; }
    const std::vector<RectLayout*>& Ratings() const { return ratings_; }
    Vec2 RatingSize() const { return ratingSize_; }
    const Label* Title() const { return title_; }
    const Label* Author() const { return author_; }
    const Label* Status() const { return status_; }

    // The cell's tap (its button calls it).
    void OnClick();

private:
    void Link();

    Label* title_ = nullptr;
    Label* author_ = nullptr;
    Label* status_ = nullptr;
    std::vector<RectLayout*> ratings_;
    Vec2 ratingSize_{};
    MapStore::Item item_;
};

}  // namespace qv
