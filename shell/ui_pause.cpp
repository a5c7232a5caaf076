/*
 * Stops the game's time while the window is open and delivers the player's choice to whoever
 * awaits WaitForResult. A choice passes through Choose, which takes the pending wait, hides the
 * window and then completes the wait; OnHide cancels a wait that is still there, which is how
 * closing without a choice is told apart. Skip reaches Choose only after an awaited video, and the
 * life token tells it whether the window was destroyed meanwhile.
 */
#include "shell/ui_pause.h"

#include <utility>
#include <vector>

#include "ads/ad.h"
#include "ads/ui_ad_view.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"
#include "shell/play_view.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"

namespace qv {

namespace {

// The opacity of a control and everything drawn under it.
void SetGroupOpacity(SceneObject& object, float opacity) {
    std::vector<Image*> images;
    object.GetComponentsInChildren(images, true);
    for (Image* image : images) image->SetColor(image->GetColor().WithAlpha(opacity));
    std::vector<Label*> labels;
    object.GetComponentsInChildren(labels, true);
    for (Label* label : labels) label->SetColor(label->GetColor().WithAlpha(opacity));
}

}  // namespace

// A copy takes over only the mode and the skip opacity. Parts, ads, play view and pending wait
// belong to the original, so the copy needs its own SetParts and Bind.
UIPause::UIPause(const UIPause& other) : Cloneable(other), mode_(other.mode_), skipOpacity_(other.skipOpacity_) {}

UIPause::~UIPause() = default;

// Handlers are added and earlier ones are not removed, so this is meant to run once for a set of
// buttons.
void UIPause::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.resume != nullptr) parts_.resume->OnClick.Add([this] { OnClickResume(); });
    if (parts_.home != nullptr) parts_.home->OnClick.Add([this] { OnClickHome(); });
    if (parts_.restart != nullptr) parts_.restart->OnClick.Add([this] { OnClickRestart(); });
    if (parts_.skip != nullptr) parts_.skip->OnClick.Add([this] { OnClickSkip(); });
    if (parts_.rgb != nullptr) parts_.rgb->OnClick.Add([this] { OnClickRGB(); });
}

void UIPause::Bind(AD* ad, IPlayView* play) {
    ad_ = ad;
    play_ = play;
}

UIPause& UIPause::SetMode(UIGameMapMode mode) {
    mode_ = mode;
    const bool store = mode == UIGameMapMode::MapStore;
    if (parts_.skip != nullptr) parts_.skip->Object().SetActive(!store);
    if (parts_.rgb != nullptr) {
        SceneObject& rgb = parts_.rgb->Object();
        rgb.SetActive(store);
        if (store) {
            // Only x is animated; y keeps the value it had.
            const Vec2 scale = rgb.LocalScale();
            rgb.SetLocalScale(Vec2{RGBStartScaleX, scale.y});
            if (Engine* engine = Engine::Of(rgb)) {
                // A pop still running from an earlier SetMode would compete with the new one for
                // the same scale.
                engine->Tweens().Kill(&rgb);
                ScaleXTo(engine->Tweens(), rgb, 1.0f, RGBTweenSeconds).SetEase(Ease::InOutBack).SetRealTime();
            } else {
                // Nothing can animate without an engine, so the button goes straight to its final
                // width.
                rgb.SetLocalScale(Vec2{1.0f, scale.y});
            }
        }
    }
    return *this;
}

void UIPause::SetActiveSkipButton(bool enable) {
    // Kept even when there is no skip button: Skip() uses this value as its permission, so dimming
    // to 0.3 also blocks the action.
    skipOpacity_ = enable ? EnabledOpacity : DisabledOpacity;
    if (parts_.skip == nullptr) return;
    // The button's own image follows its look; its children keep their tint.
    SelectableLook look = parts_.skip->Look();
    look.normal = look.normal.WithAlpha(skipOpacity_);
    look.focused = look.focused.WithAlpha(skipOpacity_);
    look.pressed = look.pressed.WithAlpha(skipOpacity_);
    parts_.skip->SetLook(look);
    SetGroupOpacity(parts_.skip->Object(), skipOpacity_);
}

bool UIPause::SkipShown() const { return parts_.skip != nullptr && parts_.skip->Object().ActiveSelf(); }

bool UIPause::RGBShown() const { return parts_.rgb != nullptr && parts_.rgb->Object().ActiveSelf(); }

Task<UIPause::Result> UIPause::WaitForResult() {
    // A wait still pending from an earlier opening ends as cancelled.
    pending_ = std::make_unique<CompletionSource<Result>>();
    return pending_->Task();
}

void UIPause::Choose(Result result) {
    if (VideoPlaying()) return;
    // Taken out before Hide(), because OnHide cancels whatever is left in pending_; otherwise a
    // Restart would reach the waiter as cancelled.
    std::unique_ptr<CompletionSource<Result>> pending = std::move(pending_);
    // Closed first, so that what the choice does runs at the running time
    // scale with the window gone.
    Hide();
    if (pending != nullptr) pending->TrySetResult(result);
}

void UIPause::OnClickSkip() {
    if (VideoPlaying()) return;
    Skip(life_.Token()).Forget();
}

Task<> UIPause::Skip(CancellationToken token) {
    if (ad_ == nullptr || !ad_->IsReadyRewardAD() || skipOpacity_ < EnabledOpacity) co_return;
    // Taken before the wait, since ad_ may dangle afterwards. This token and the cancellation
    // token live in the coroutine's own frame, so both can be read once the window is gone.
    std::weak_ptr<const void> adAlive = ad_->LifeToken();
    const ErrorCode code = co_await ad_->ShowRewardADAsync();
    // The window (or the ads) may have gone while the video played.
    if (token.IsCancellationRequested() || adAlive.expired()) co_return;
    // With another code the window stays open and the wait stays pending, so the player can still
    // choose something else.
    if (code == ErrorCode::Success) Choose(Result::Skip);
}

bool UIPause::VideoPlaying() const { return ad_ != nullptr && ad_->IsWaitForAdRewarded(); }

bool UIPause::OnEscapeKeyDown() {
    if (!VideoPlaying()) Hide();
    // The result is true even when the video keeps the window open.
    return true;
}

void UIPause::SetTimeScale(double scale) {
    if (!HasObject()) return;
    if (Engine* engine = Engine::Of(Object())) engine->GetTime().SetTimeScale(scale);
}

void UIPause::OnShow() {
    if (parts_.ad != nullptr) parts_.ad->Show();
    SetTimeScale(0.0);
}

void UIPause::OnHide() {
    if (parts_.ad != nullptr) parts_.ad->Hide();
    // The time scale comes back before the wait is cancelled, so code resumed by the cancellation
    // already finds time running. Without a play view the scale is 1.
    SetTimeScale(play_ != nullptr ? static_cast<double>(play_->RunningTimeScale()) : 1.0);
    // Closed without a choice (Resume, the back key): the wait ends cancelled.
    if (std::unique_ptr<CompletionSource<Result>> pending = std::move(pending_)) pending->TrySetCanceled();
}

// Skip() may still be waiting for the video; the cancelled token makes it return without touching
// this object.
void UIPause::OnDestroyed() { life_.Cancel(); }

}  // namespace qv
