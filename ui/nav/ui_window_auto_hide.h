#pragma once
// A window that closes when the dimmer behind it is tapped (a tap outside).
#include "ui/nav/ui_window.h"

namespace qv {

class UIWindowAutoHide : public UIWindow {
public:
    void OnClickBackground() override { Hide(); }

protected:
    UIWindowAutoHide() = default;
    UIWindowAutoHide(const UIWindowAutoHide&) = default;
};

}  // namespace qv
