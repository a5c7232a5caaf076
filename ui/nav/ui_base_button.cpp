/*
 * Keeps a tap's event in pending_ during Submit, so Activate can give it to OnClick.
 */
#include "ui/nav/ui_base_button.h"

namespace qv {

void UIBaseButton::OnPointerClick(const PointerEvent& e) {
    pending_ = e;
    Submit();
    pending_ = PointerEvent{};
}

void UIBaseButton::Activate() {
    PlayCue();
    const PointerEvent e = pending_;
    OnClick(e);
}

}  // namespace qv
