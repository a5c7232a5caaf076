/*
 * Hands a chosen world to the level scene once that scene is shown, and starts a list refresh on
 * show and on pop, provided the list is active in the hierarchy.
 */
#include "shell/ui_world.h"

#include "engine/scene/scene_object.h"
#include "shell/ui_level.h"
#include "shell/ui_world_list.h"
#include "ui/nav/ui.h"

namespace qv {

void UIWorld::OnClickWorld(int32_t world) {
    if (UILevel* level = UI::ShowScene<UILevel>(*this)) level->SetWorld(world);
}

void UIWorld::OnShow() { Refresh(); }

void UIWorld::OnPop() { Refresh(); }

void UIWorld::Refresh() {
    if (list_ != nullptr && list_->HasObject() && list_->Object().ActiveInHierarchy()) list_->UpdateUIAsync().Forget();
}

}  // namespace qv
