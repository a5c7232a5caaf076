/*
 * Lays a tap-blocking sheet with a turning icon over the interface. OnCreated() builds the parts
 * it does not find and ends hidden; after that Show() and Hide() change only scale and hit mode.
 * The object is not deactivated, so hiding does not run OnDisabled() and drop it as the scene's
 * singleton.
 */
#include "ui/widgets/ui_progress.h"

#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

UIProgress::UIProgress() { ReceiveFrameUpdates(); }

UIProgress::UIProgress(const SpriteAtlas* atlas) : atlas_(atlas) { ReceiveFrameUpdates(); }

// The icon pointer is not copied: OnCreated() looks it up among the clone's own children.
UIProgress::UIProgress(const UIProgress& other) : Cloneable(other), atlas_(other.atlas_) { ReceiveFrameUpdates(); }

void UIProgress::OnCreated() {
    SceneObject& self = Object();
    if (self.GetComponentInParent<Canvas>() == nullptr && self.GetScene() != nullptr) {
        Scene& scene = *self.GetScene();
        // The first root with a Canvas wins; with none, the object stays where it is.
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            if (scene.Root(i).GetComponent<Canvas>() != nullptr) {
                self.SetParent(&scene.Root(i));
                break;
            }
        }
    }
    RectLayout* rect = self.GetComponent<RectLayout>();
    if (rect == nullptr) rect = &self.AddComponent<RectLayout>();
    rect->SetStretch();
    rect->SetSortOrder(SortOrder);
    Image* fill = self.GetComponent<Image>();
    if (fill == nullptr) fill = &self.AddComponent<Image>();
    fill->SetColor(Color{0.0f, 0.0f, 0.0f, Opacity});

    icon_ = self.FindChild("LoadingIcon");
    if (icon_ == nullptr && self.GetScene() != nullptr) {
        icon_ = &self.GetScene()->CreateObject("LoadingIcon", &self);
        icon_->AddComponent<RectLayout>().SetPinned(Vec2{0.5f, 0.5f}, Vec2{IconSize, IconSize});
        icon_->GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
        Image& image = icon_->AddComponent<Image>();
        if (atlas_ != nullptr) image.SetAtlas(atlas_);
        image.SetSpriteName("LoadingIcon");
    }
    // Comes last because SetShown() sets the hit mode on the RectLayout made above.
    Hide();
}

void UIProgress::OnEnabled() { Singleton<UIProgress>::MarkEnabled(*this); }
void UIProgress::OnDisabled() { Singleton<UIProgress>::MarkGone(*this); }
void UIProgress::OnDestroyed() { Singleton<UIProgress>::MarkGone(*this); }

void UIProgress::SetShown(bool on) {
    SceneObject& self = Object();
    const float s = on ? 1.0f : 0.0f;
    self.SetLocalScale(Vec2{s, s});
    if (auto* rect = self.GetComponent<RectLayout>()) rect->SetHit(on ? HitMode::Block : HitMode::Ignore);
}

void UIProgress::Show() { SetShown(true); }
void UIProgress::Hide() { SetShown(false); }

bool UIProgress::IsShown() const { return HasObject() && Object().LocalScale().x > 0.0f; }

void UIProgress::FrameUpdate(float deltaTime) {
    if (!IsShown() || icon_ == nullptr) return;
    const Engine* engine = Engine::Of(Object());
    // Unscaled time keeps the icon turning while the game is paused. Without an engine the frame's
    // own delta is used.
    const float dt = engine != nullptr ? static_cast<float>(engine->GetTime().UnscaledDeltaTime()) : deltaTime;
    // fmod keeps the sign, so the angle stays above -360 and at most 0: -540 becomes -180.
    angle_ = std::fmod(angle_ + DegreesPerSecond * dt, 360.0f);
    icon_->SetLocalRotation(angle_);
}

}  // namespace qv
