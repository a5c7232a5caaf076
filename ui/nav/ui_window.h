#pragma once
// The base of the modal windows (message box, sign-in, pause ...), set up
// once in the interface layout and opened and closed by the manager (UI).
// Derive with Cloneable<MyWindow, UIWindow> and override the hooks:
//
//   OnEscapeKeyDown  back key while this window is on top (default: Hide(),
//                    true)
//   OnShow           opened (not again while it stays open)
//   OnHide           closed
//   OnClickBackground  the dimmer behind this window was tapped
//
// Tween() is the opening animation windows play from OnShow when they want
// it: the scale jumps to 1.1 and eases back to 1 over 0.25 s (circular
// ease-out, real time, so it plays while the game is paused).
#include "engine/scene/component.h"

namespace qv {

class UIWindow : public Component {
public:
    static constexpr float TweenStartScale = 1.1f;
    static constexpr float TweenSeconds = 0.25f;

    virtual bool OnEscapeKeyDown();
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnClickBackground() {}

    // Opens the window through the manager (with the dimmer behind it when
    // asked); closes it.
    void Show(bool withBackground);
    void Hide();
    // Stops the window's running animations and plays the opening one.
    void Tween();

protected:
    UIWindow() = default;
    UIWindow(const UIWindow&) = default;
};

}  // namespace qv
