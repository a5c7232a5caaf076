#pragma once
// A push button: a click (or the submit key while it has the focus) plays
// the button cue, when its scene has an effect side, and raises OnClick.
// Copies (template cloning) keep the look and settings, not the listeners.
#include "core/event.h"
#include "ui/toolkit/selectable.h"

namespace qv {

class Button : public Cloneable<Button, Selectable> {
public:
    Button() = default;
    Button(const Button& other) : Cloneable(other), playsCue_(other.playsCue_) {}

    Event<> OnClick;
    bool PlaysCue() const { return playsCue_; }
    void SetPlaysCue(bool on) { playsCue_ = on; }
    int ClickCount() const { return clicks_; }

protected:
    void Activate() override;

private:
    bool playsCue_ = true;
    int clicks_ = 0;
};

}  // namespace qv
