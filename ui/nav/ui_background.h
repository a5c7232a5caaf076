#pragma once
// The dimmer behind the top window: a black rectangle at opacity 0.65
// stretched over its parent that stops every tap (HitMode::Block) and hands
// it to its window's OnClickBackground. It builds its look on creation, so
// an empty object with this component (and a RectLayout, added when
// missing) is a dimmer.
//
// ShowBehind(window) puts it under the window's parent, right before the
// window among the siblings (drawn just behind it, in the same sort order),
// covering the parent. Each frame it hides itself once its window is
// switched off.
#include <memory>

#include "engine/scene/component.h"
#include "ui/toolkit/pointer_events.h"

namespace qv {

class UIWindow;

class UIBackground : public Cloneable<UIBackground>, public IPointerClickHandler {
public:
    static constexpr const char* SingletonName = "UIBackground";
    static constexpr float Opacity = 0.65f;

    UIBackground();
    UIBackground(const UIBackground& other);

    // The dimmer of the manager `window` belongs to (see UI::Dimmer).
    static void Show(UIWindow& window);
    static void Hide(const UIWindow& window);

    void ShowBehind(UIWindow& window);
    void HideSelf();
    // The window it sits behind, or null.
    UIWindow* Target() const;

    void OnCreated() override;
    void FrameUpdate(float deltaTime) override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    UIWindow* target_ = nullptr;
    std::weak_ptr<const void> targetAlive_;
};

}  // namespace qv
