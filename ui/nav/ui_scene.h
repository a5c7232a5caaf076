#pragma once
// The base of the full-screen scenes (main menu, world list, game ...). A
// scene is set up once in the interface layout under the interface root and
// switched on and off by the manager (UI); it is never made or destroyed at
// run time. Derive with Cloneable<MyScene, UIScene> and override the hooks:
//
//   OnEscapeKeyDown  back key while this scene is current and no window is
//                    open (default: Hide())
//   OnShow           shown by ShowScene
//   OnPop            current again because the scene in front was hidden
//   Hide             leave this scene (default: the manager goes back one)
//   OnHide           hidden, or dropped from the back stack
//   OnPush           another scene was shown in front; this one is stacked
#include "engine/scene/component.h"

namespace qv {

class UIScene : public Component {
public:
    virtual void OnEscapeKeyDown();
    virtual void OnShow() {}
    virtual void OnPop() {}
    virtual void Hide();
    virtual void OnHide() {}
    virtual void OnPush() {}

protected:
    UIScene() = default;
    UIScene(const UIScene&) = default;
};

}  // namespace qv
