#pragma once
// A category button of the store: a tap asks the enclosing store for its
// category's list.
#include "engine/scene/component.h"
#include "shell/online/store/map_store_category.h"

namespace qv {

class UIMapStoreCategoryButton : public Cloneable<UIMapStoreCategoryButton> {
public:
    UIMapStoreCategoryButton() = default;
    explicit UIMapStoreCategoryButton(MapStoreCategory category) : category_(category) {}

    MapStoreCategory Category() const { return category_; }
    // Hooks the object's button (call once, after the button is there).
    void OnCreated() override;
    void OnClick();

private:
    MapStoreCategory category_ = MapStoreCategory::New;
};

}  // namespace qv
