#include "ads/ui_ad_view.h"

#include <cmath>

#include "ads/ad.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "ui/cameras.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UIADView::UIADView() { ReceiveFrameUpdates(); }

UIADView::UIADView(const UIADView& other)
    : Cloneable(other), ad_(other.ad_), adAlive_(other.adAlive_), cameras_(other.cameras_), border_(other.border_) {}

void UIADView::Bind(AD* ad, const Cameras* cameras) {
    ad_ = ad;
    adAlive_ = ad != nullptr ? ad->LifeToken() : std::weak_ptr<const void>{};
    cameras_ = cameras;
}

AD* UIADView::Live() const { return adAlive_.expired() ? nullptr : ad_; }

RectLayout* UIADView::Rect() const { return HasObject() ? Object().GetComponent<RectLayout>() : nullptr; }

void UIADView::Show() {
    isShown_ = true;
    UpdatePosition();
    showPending_ = true;
}

void UIADView::Hide() {
    isShown_ = false;
    showPending_ = false;
    if (AD* ad = Live()) ad->HideBanner();
}

void UIADView::FrameUpdate(float) {
    if (!showPending_) return;
    showPending_ = false;
    if (!isShown_) return;
    UpdatePosition();
    if (AD* ad = Live()) ad->ShowBanner();
}

void UIADView::OnDisabled() {
    if (isShown_) Hide();
}

void UIADView::UpdatePosition() {
    AD* ad = Live();
    RectLayout* rect = Rect();
    const Camera* camera = cameras_ != nullptr ? cameras_->UI() : nullptr;
    if (ad == nullptr || rect == nullptr || camera == nullptr) return;

    // The banner's size in pixels and in interface units (screen y runs
    // down, world y up: the extent is the difference's magnitude).
    const Vec2 px = ad->GetBannerSize();
    const Vec2 a = camera->ScreenToWorld({0.0f, 0.0f});
    const Vec2 b = camera->ScreenToWorld(px);
    const Vec2 size{std::abs(b.x - a.x), std::abs(b.y - a.y)};
    rect->SetSizeDelta(size + border_ * 2.0f);

    // The slot's pivot moved inside the border: the point of the banner that
    // sits where the slot's pivot would.
    const Vec2 pivot = rect->Pivot();
    const Vec3 at = Object().Position();
    const Vec2 inside{at.x + border_.x * (0.5f - pivot.x) * 2.0f, at.y + border_.y * (0.5f - pivot.y) * 2.0f};
    const Vec2 s = camera->WorldToScreen(inside);

    // The banner's top-left corner in pixels. Screen points here already
    // have their origin at the top-left corner, so the part of the banner
    // above the pivot is subtracted; the banner is placed from the safe
    // area's left edge.
    const float x = s.x - px.x * pivot.x - cameras_->Screen().safeArea.x;
    const float y = s.y - px.y * (1.0f - pivot.y);
    ad->SetBannerPosition(x, y);
}

}  // namespace qv
