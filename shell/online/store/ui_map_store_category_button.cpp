/*
 * Passes a tap on the object's button to the nearest enclosing store as a choice of this button's
 * category; without a button or store, nothing happens.
 */
#include "shell/online/store/ui_map_store_category_button.h"

#include "engine/scene/scene_object.h"
#include "shell/online/store/ui_map_store_contracts.h"
#include "ui/toolkit/button.h"

namespace qv {

void UIMapStoreCategoryButton::OnCreated() {
    if (Button* button = Object().GetComponent<Button>()) button->OnClick.Add([this] { OnClick(); });
}

void UIMapStoreCategoryButton::OnClick() {
    if (IUIMapStoreSearch* store = FindEnclosing<IUIMapStoreSearch>(Object())) store->OnClickCategory(category_);
}

}  // namespace qv
