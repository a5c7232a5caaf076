/*
 * Keeps one dimmer placed behind a window and passes taps on it to that window. The static calls
 * find the manager's dimmer, ShowBehind moves it and remembers the window with its life token, and
 * FrameUpdate hides it when that window is off or destroyed.
 */
#include "ui/nav/ui_background.h"

#include "engine/scene/scene_object.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_window.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UIBackground::UIBackground() { ReceiveFrameUpdates(); }

UIBackground::UIBackground(const UIBackground& other) : Cloneable(other) { ReceiveFrameUpdates(); }

void UIBackground::Show(UIWindow& window) {
    if (UI* ui = UI::Of(window)) {
        if (UIBackground* dimmer = ui->Dimmer()) dimmer->ShowBehind(window);
    }
}

void UIBackground::Hide(const UIWindow& window) {
    if (UI* ui = UI::Of(window)) {
        if (UIBackground* dimmer = ui->Dimmer()) dimmer->HideSelf();
    }
}

void UIBackground::OnCreated() {
    SceneObject& o = Object();
    RectLayout* rect = o.GetComponent<RectLayout>();
    if (rect == nullptr) rect = &o.AddComponent<RectLayout>();
    rect->SetStretch();
    rect->SetHit(HitMode::Block);
    Image* image = o.GetComponent<Image>();
    if (image == nullptr) image = &o.AddComponent<Image>();
    image->SetColor(Color{0.0f, 0.0f, 0.0f, Opacity});
}

UIWindow* UIBackground::Target() const { return targetAlive_.expired() ? nullptr : target_; }

void UIBackground::ShowBehind(UIWindow& window) {
    SceneObject& self = Object();
    SceneObject& w = window.Object();
    target_ = &window;
    targetAlive_ = w.LifeToken();
    self.SetActive(true);
    // Comes before the indexes are read, because they only compare under one parent.
    if (self.Parent() != w.Parent()) self.SetParent(w.Parent());
    const size_t mine = self.SiblingIndex();
    const size_t theirs = w.SiblingIndex();
    // Moving the dimmer up from below the window shifts the window down by one. In [D, A, W], mine
    // 0 and theirs 2 give 1, so [A, D, W]; in [W, D], theirs 0 gives [D, W].
    self.SetSiblingIndex(mine < theirs ? theirs - 1 : theirs);
    RectLayout* rect = self.GetComponent<RectLayout>();
    if (const RectLayout* windowRect = w.GetComponent<RectLayout>()) rect->SetSortOrder(windowRect->SortOrder());
    rect->SetSizeDelta(Vec2{});
    rect->SetPosition(Vec2{});
}

void UIBackground::HideSelf() {
    target_ = nullptr;
    targetAlive_.reset();
    Object().SetActive(false);
}

void UIBackground::FrameUpdate(float /*deltaTime*/) {
    // Without a target there is nothing to follow; a set target_ with a null Target() means the
    // window was destroyed.
    if (target_ == nullptr) return;
    const UIWindow* target = Target();
    if (target == nullptr || !target->Object().ActiveSelf()) HideSelf();
}

void UIBackground::OnPointerClick(const PointerEvent& /*e*/) {
    if (UIWindow* target = Target()) target->OnClickBackground();
}

}  // namespace qv
