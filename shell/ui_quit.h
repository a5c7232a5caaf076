#pragma once
// The quit window: "Quit the game?" with Quit (ends the program through the
// shell's way out) and Cancel, and the banner slot while it is open.
#include <functional>

#include "ui/nav/ui_window.h"

namespace qv {

class Button;
class UIADView;

class UIQuit : public Cloneable<UIQuit, UIWindow> {
public:
    struct Parts {
        Button* quit = nullptr;
        Button* cancel = nullptr;
        UIADView* ad = nullptr;
    };

    UIQuit() = default;
    UIQuit(const UIQuit& other) : Cloneable(other), quit_(other.quit_) {}

    void SetParts(const Parts& parts);
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    void OnClickQuit();

    void OnShow() override;
    void OnHide() override;

private:
    Parts parts_;
    std::function<void()> quit_;
};

}  // namespace qv
