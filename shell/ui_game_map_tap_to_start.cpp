/*
 * Ends the overlay by two paths, a pointer press on the plate or the control input polled each
 * frame. Both only deactivate the scene object, whose active flag is the state IsShown reports.
 */
#include "shell/ui_game_map_tap_to_start.h"

#include "ball/control_input.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"

namespace qv {

UIGameMapTapToStart::UIGameMapTapToStart() { ReceiveFrameUpdates(); }

// The parent is not copied, so a clone needs its own SetParent.
UIGameMapTapToStart::UIGameMapTapToStart(const UIGameMapTapToStart& other) : Cloneable(other) {
    ReceiveFrameUpdates();
}

void UIGameMapTapToStart::Show() {
    if (HasObject()) Object().SetActive(true);
}

void UIGameMapTapToStart::Deactivate() {
    if (HasObject()) Object().SetActive(false);
}

bool UIGameMapTapToStart::IsShown() const { return HasObject() && Object().ActiveSelf(); }

void UIGameMapTapToStart::OnPointerDown(const PointerEvent&) { Deactivate(); }

void UIGameMapTapToStart::FrameUpdate(float) {
    if (!HasObject() || !Object().ActiveInHierarchy()) return;
    PlayContext* ctx = PlayContext::Find(Object());
    IControlInputSource* source = ctx != nullptr ? ctx->Input() : nullptr;
    if (source == nullptr) return;
    const ControlInput& input = source->Current();
    bool start = input.leftPressed || input.rightPressed;
    // Only the Began phase counts, so a finger already held down does not dismiss the plate.
    for (const ControlTouch& t : input.touches) start = start || t.phase == ControlPhase::Began;
    if (start) Deactivate();
}

}  // namespace qv
