#pragma once
// The base of the interface's own buttons: a tap (or the submit key while it
// has the focus) plays the button sound and then calls OnClick with the
// pointer's event (a default event for the submit key). It lives here rather
// than with the widgets because the back and close buttons of the navigation
// derive from it.
#include "ui/toolkit/pointer_events.h"
#include "ui/toolkit/selectable.h"

namespace qv {

class UIBaseButton : public Selectable {
public:
    void OnPointerClick(const PointerEvent& e) override;

protected:
    UIBaseButton() = default;
    UIBaseButton(const UIBaseButton& other) : Selectable(other) {}

    virtual void OnClick(const PointerEvent& eventData) = 0;
    void Activate() final;

private:
    PointerEvent pending_{};
};

}  // namespace qv
