#pragma once
// A close control inside a window: a tap plays the button sound and closes
// the nearest window that encloses the button (nothing when there is none).
#include "ui/nav/ui_base_button.h"

namespace qv {

class UICloseButton : public Cloneable<UICloseButton, UIBaseButton> {
public:
    UICloseButton() = default;

protected:
    void OnClick(const PointerEvent& eventData) override;
};

}  // namespace qv
