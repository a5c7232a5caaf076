#pragma once
// The base of controls the player operates (buttons, toggles): interactable
// or not, pressed while a pointer holds it, focused when the keyboard's
// focus ring is on it. Its look follows the state: the Image on its own
// object takes the state's colour and, where one is named, its sprite.
// Activate() is what a click or the submit key (Enter, Space) does.
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "ui/toolkit/pointer_events.h"

namespace qv {

class Image;
class InputState;

enum class SelectableState { Normal, Focused, Pressed, Disabled };

// One colour per state; a sprite name per state (empty: the normal sprite).
struct SelectableLook {
    Color normal = Color::White();
    Color focused{0.9f, 0.9f, 0.9f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    std::string normalSprite;
    std::string focusedSprite;
    std::string pressedSprite;
    std::string disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // In the keyboard's focus ring (on by default).
    bool Navigable() const { return navigable_; }
    void SetNavigable(bool on) { navigable_ = on; }

    const SelectableLook& Look() const { return look_; }
    void SetLook(SelectableLook look);

    SelectableState State() const;
    bool IsPressed() const { return pressedBy_ != NoPointer; }
    bool IsFocused() const { return focused_; }
    // Interactable, enabled and active, and no canvas group above forbids it.
    bool CanOperate() const;

    // A control that takes the keyboard while it has the focus (a text
    // field): the canvas hands it the frame's input first, and then moves
    // the focus only by Tab and submits nothing itself.
    virtual bool CapturesKeyboard() const { return false; }
    virtual void HandleKeys(const InputState& /*input*/) {}

    // Shows the current state again (a canvas group above changed).
    void RefreshLook() { ApplyLook(); }

    // What a click or the submit key does; ignored unless CanOperate().
    void Submit();

    // Set by the canvas's focus ring.
    void SetFocused(bool on);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    virtual void Activate() = 0;
    // The focus came (true) or went (false).
    virtual void OnFocusChanged(bool /*focused*/) {}
    // The button cue through the scene's effect side, when the scene has one.
    void PlayCue() const;

private:
    static constexpr int64_t NoPointer = INT64_MIN;
    void ApplyLook();

    bool interactable_ = true;
    bool navigable_ = true;
    bool focused_ = false;
    int64_t pressedBy_ = NoPointer;
    SelectableLook look_;
};

}  // namespace qv
