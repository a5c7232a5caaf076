/*
 * Closes the nearest enclosing window through Hide, so the manager updates its list.
 */
#include "ui/nav/ui_close_button.h"

#include "engine/scene/scene_object.h"
#include "ui/nav/ui_window.h"

namespace qv {

void UICloseButton::OnClick(const PointerEvent& /*eventData*/) {
    if (UIWindow* window = Object().GetComponentInParent<UIWindow>()) window->Hide();
}

}  // namespace qv
