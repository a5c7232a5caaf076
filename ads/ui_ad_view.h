#pragma once
// The banner's slot in a window: an interface rectangle that sizes itself
// around the banner (plus a border on each side) and places the banner over
// itself. A window shows its slot while it is open and hides it on closing.
//
// The slot reaches the window's AD and cameras through Bind (the window's
// builder hands over the shell's); unbound, Show and Hide do nothing. A slot
// switched off while shown (its window closed without Hide, the scene torn
// down) hides the banner, so the banner never stays over a closed window.
//
//     SceneObject& slot = ...;                      // a control of the window
//     slot.GetComponent<RectLayout>()->SetPinned({0.5f, 0.5f}, {2.2f, 1.9f}, {0.0f, -0.3f});
//     UIADView& ad = slot.AddComponent<UIADView>();
//     ad.Bind(&services.Ads(), &cameras);
//     ad.Show();     // on opening
//     ad.Hide();     // on closing
#include <memory>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class AD;
class Cameras;
class RectLayout;

class UIADView : public Cloneable<UIADView> {
public:
    UIADView();
    // A copy (template cloning) keeps the border and the binding; it starts
    // hidden.
    UIADView(const UIADView& other);

    // Not owned; either may be null (the slot then does nothing).
    void Bind(AD* ad, const Cameras* cameras);
    AD* Ads() const { return Live(); }

    // Interface units on each side of the banner.
    Vec2 Border() const { return border_; }
    void SetBorder(Vec2 border) { border_ = border; }
    bool IsShown() const { return isShown_; }

    // Marks the slot shown, places the banner and shows it in the next frame
    // (once the window's layout has settled; placed again then).
    void Show();
    // Marks the slot hidden and hides the banner.
    void Hide();
    // Sizes the slot around the banner and moves the banner over it.
    void UpdatePosition();

    void FrameUpdate(float deltaTime) override;
    void OnDisabled() override;

private:
    RectLayout* Rect() const;

    // The bound AD while it lives (null otherwise).
    AD* Live() const;

    AD* ad_ = nullptr;
    std::weak_ptr<const void> adAlive_;
    const Cameras* cameras_ = nullptr;
    Vec2 border_{0.1f, 0.1f};
    bool isShown_ = false;
    bool showPending_ = false;
};

}  // namespace qv
