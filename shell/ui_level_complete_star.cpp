/*
 * Animates one star of the clear window in two stages. Show pops the empty star in, then, if it is
 * to be filled, waits and brings in the fill with a spin, a sound and an effect. The star and its
 * fill image are scaled separately, and Hide collapses the star to zero scale without deactivating
 * it.
 */
#include "shell/ui_level_complete_star.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"
#include "fx/audio.h"
#include "fx/effect.h"
#include "fx/fx_context.h"
#include "ui/cameras.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"

namespace qv {

void UILevelCompleteStar::SetParts(Image* fillImage, Label* text) {
    fillImage_ = fillImage;
    text_ = text;
}

void UILevelCompleteStar::Hide() {
    filled_ = false;
    if (!HasObject()) return;
    // A pop still running would scale the star up again after the hide.
    if (Engine* engine = Engine::Of(Object())) engine->Tweens().Kill(&Object());
    Object().SetLocalScale(Vec2{0.0f, 0.0f});
    if (fillImage_ != nullptr) fillImage_->SetColor(fillImage_->GetColor().WithAlpha(0.0f));
}

Task<> UILevelCompleteStar::Show(float duration, bool isFill, CancellationToken token) {
    if (!HasObject()) co_return;
    SceneObject& star = Object();
    FxContext* fx = FxContext::Find(star);
    Engine* engine = Engine::Of(star);
    filled_ = false;
    if (fx != nullptr) Audio::ShowUp(*fx);
    if (text_ != nullptr) text_->SetColor(ColorEmpty);
    if (fillImage_ != nullptr) fillImage_->SetColor(fillImage_->GetColor().WithAlpha(0.0f));
    star.SetLocalScale(Vec2{0.0f, 0.0f});
    if (engine != nullptr) {
        ScaleTo(engine->Tweens(), star, 1.0f, duration).SetEase(Ease::OutBack).SetRealTime();
    } else {
        star.SetLocalScale(Vec2{1.0f, 1.0f});
    }
    // The wait is 1.1 durations, slightly longer than the pop: at 0.5 s the fill starts at 550 ms,
    // 50 ms after the star has settled. The references taken above are used again afterwards, so
    // the token must be cancelled before the star goes away.
    co_await Tasks::Delay(1100.0 * static_cast<double>(duration), DelayKind::Real, token);
    if (!isFill) co_return;
    filled_ = true;
    if (fx != nullptr) Audio::Star(*fx);
    if (text_ != nullptr) text_->SetColor(ColorFill);
    if (fillImage_ == nullptr) co_return;
    fillImage_->SetColor(fillImage_->GetColor().WithAlpha(1.0f));
    SceneObject& fill = fillImage_->Object();
    fill.SetLocalScale(Vec2{FillStartScale, FillStartScale});
    fill.SetLocalRotation(FillStartDegrees);
    // The fill shrinks or grows to scale 1 while turning back to 0 degrees; without an engine both
    // end values are set directly.
    if (engine != nullptr) {
        ScaleTo(engine->Tweens(), fill, 1.0f, duration).SetEase(Ease::OutBack).SetRealTime();
        RotateTo(engine->Tweens(), fill, 0.0f, duration).SetEase(Ease::OutBack).SetRealTime();
    } else {
        fill.SetLocalScale(Vec2{1.0f, 1.0f});
        fill.SetLocalRotation(0.0f);
    }
    if (fx != nullptr) {
        const Vec3 at = fill.Position();
        const Vec2 ui{at.x, at.y};
        // The fill's position is in UI space and is converted for the effect; with no cameras it
        // is passed on unchanged.
        Effect::LevelComplete(*fx, cameras_ != nullptr ? cameras_->UIToMain(ui) : ui);
    }
}

}  // namespace qv
