/*
 * Keeps the interaction state of a control and shows it through the Image on the same object.
 * Pointer, focus and enable events change the stored flags, State reduces them to one value, and
 * ApplyLook turns that value into a color and sprite. Clicks and Submit share one path that ends
 * in Activate, provided the control can operate at that moment.
 */
#include "ui/toolkit/selectable.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "ui/toolkit/canvas_group.h"
#include "ui/toolkit/image.h"

namespace qv {

// The focus and the pressing pointer are not taken over, since they belong to the original
// control.
Selectable::Selectable(const Selectable& other)
    : Component(other), interactable_(other.interactable_), navigable_(other.navigable_), look_(other.look_) {}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Drops the press as well, so the release that follows finds no matching pointer and does
    // nothing.
    if (!on) pressedBy_ = NoPointer;
    ApplyLook();
}

void Selectable::SetLook(SelectableLook look) {
    look_ = std::move(look);
    ApplyLook();
}

bool Selectable::CanOperate() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

// The order of the tests is the priority: disabled hides pressed, and pressed hides focused.
// Without an object, just the control's own flag can disable it.
SelectableState Selectable::State() const {
    if (!interactable_ || (HasObject() && !CanvasGroup::InteractableAt(Object()))) return SelectableState::Disabled;
    if (IsPressed()) return SelectableState::Pressed;
    if (focused_) return SelectableState::Focused;
    return SelectableState::Normal;
}

void Selectable::SetFocused(bool on) {
    const bool was = focused_;
    focused_ = on;
    ApplyLook();
    // The hook runs after the flag and look are updated, and just for a real change; setting the
    // same value again merely refreshes the look.
    if (was != on) OnFocusChanged(on);
}

void Selectable::Submit() {
    if (CanOperate()) Activate();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    // The first pointer owns the press; a second one is ignored until the first is released, and
    // its own release changes nothing.
    if (!CanOperate() || IsPressed()) return;
    pressedBy_ = e.pointerId;
    ApplyLook();
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    if (pressedBy_ != e.pointerId) return;
    pressedBy_ = NoPointer;
    ApplyLook();
}

void Selectable::OnPointerClick(const PointerEvent& /*e*/) { Submit(); }

void Selectable::OnEnabled() { ApplyLook(); }

// Focus is cleared before the hook runs, so the hook sees the control already unfocused. The look
// is brought up to date in OnEnabled.
void Selectable::OnDisabled() {
    pressedBy_ = NoPointer;
    if (focused_) {
        focused_ = false;
        OnFocusChanged(false);
    }
}

void Selectable::PlayCue() const {
    if (!HasObject() || Object().GetScene() == nullptr) return;
    // The cast gives null when the scene's context is not an FxContext, and the cue is then
    // skipped.
    if (auto* fx = dynamic_cast<FxContext*>(Object().GetScene()->Context())) Audio::Button(*fx);
}

void Selectable::ApplyLook() {
    if (!HasObject()) return;
    Image* image = Object().GetComponent<Image>();
    if (image == nullptr) return;
    const SelectableState state = State();
    const Color color = state == SelectableState::Disabled  ? look_.disabled
                        : state == SelectableState::Pressed ? look_.pressed
                        : state == SelectableState::Focused ? look_.focused
                                                            : look_.normal;
    const std::string& sprite = state == SelectableState::Disabled  ? look_.disabledSprite
                                : state == SelectableState::Pressed ? look_.pressedSprite
                                : state == SelectableState::Focused ? look_.focusedSprite
                                                                    : look_.normalSprite;
    image->SetColor(color);
    // A state without its own sprite shows the normal one, which also undoes the sprite of the
    // previous state. When both names are empty the image keeps the sprite it has, and just its
    // color changes.
    const std::string& chosen = sprite.empty() ? look_.normalSprite : sprite;
    if (!chosen.empty() || !look_.normalSprite.empty()) image->SetSpriteName(chosen);
}

}  // namespace qv
