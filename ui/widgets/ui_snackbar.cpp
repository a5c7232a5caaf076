/*
 * Moves a notice in and out by animating the y of its RectLayout, which OnCreated looks up. Show
 * and OnHide first kill the tweens targeted at this object, so neither an unfinished slide nor a
 * waiting close disturbs the new movement. Close asks the UI manager when there is one and
 * otherwise calls OnHide itself.
 */
#include "ui/widgets/ui_snackbar.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/error_text.h"

namespace qv {

void UISnackbar::OnCreated() {
    rect_ = Object().GetComponent<RectLayout>();
    message_ = Object().GetComponentInChildren<Label>(true);
    SetY(HiddenY);
    Object().SetActive(false);
}

void UISnackbar::SetY(float y) {
    if (rect_ != nullptr) rect_->SetPosition(Vec2{rect_->Position().x, y});
}

void UISnackbar::SlideTo(float y, float seconds, bool overshoot, bool offWhenDone) {
    Engine* engine = Engine::Of(Object());
    if (engine == nullptr || rect_ == nullptr) {  // a scene driven by hand: no animation
        SetY(y);
        if (offWhenDone) Object().SetActive(false);
        return;
    }
    RectLayout* rect = rect_;
    // The start comes from the getter, so a bar caught halfway, say at y = -0.2, moves on from
    // there instead of jumping.
    qv::Tween tween = engine->Tweens()
                      .To([rect] { return rect->Position().y; },
                          [rect](float v) { rect->SetPosition(Vec2{rect->Position().x, v}); }, y, seconds)
                      .SetEase(overshoot ? Ease::OutBack : Ease::OutCubic)
                      .SetRealTime()
                      .SetTarget(&Object())
                      .LinkTo(Object());
    if (offWhenDone) {
        SceneObject* self = &Object();
        tween.OnComplete([self] { self->SetActive(false); });
    }
}

void UISnackbar::Show(std::string_view message) {
    SceneObject& self = Object();
    Engine* engine = Engine::Of(self);
    // This also drops the close left by an earlier Show: a second message after 2 s stays its full
    // 3 s, not the 1 s that remained.
    if (engine != nullptr) engine->Tweens().Kill(&self);
    self.SetActive(true);
    messageText_ = std::string(message);
    if (message_ != nullptr) message_->SetText(messageText_);
    SlideTo(ShownY, SlideSeconds, true, false);
    if (engine != nullptr) {
        // The delay counts from this call and includes the 0.25 s slide, so the bar rests for
        // about 2.75 s. Sharing the target lets Kill find it; without an engine no close is
        // scheduled.
        engine->Tweens().DelayedCall(ShowSeconds, [this] { Close(); }, true).SetTarget(&self).LinkTo(self);
    }
}

void UISnackbar::Error(std::string_view message) {
    if (Object().GetScene() != nullptr) {
        if (auto* fx = dynamic_cast<FxContext*>(Object().GetScene()->Context())) Audio::Error(*fx);
    }
    Show(ErrorText(localizer_ != nullptr ? *localizer_ : Localize::Default(), message));
}

void UISnackbar::Close() {
    if (UI* ui = UI::Of(*this)) {
        ui->HideWindow(*this);
    } else {
        OnHide();
    }
}

void UISnackbar::OnHide() {
    SceneObject& self = Object();
    // Closing early also cancels the delayed close, which would otherwise call Close again.
    if (Engine* engine = Engine::Of(self)) engine->Tweens().Kill(&self);
    // The manager has switched it off; it stays on while it slides away.
    self.SetActive(true);
    SlideTo(HiddenY, SlideSeconds, false, true);
}

}  // namespace qv
