/*
 * Plays the timed reveal of the clear window and answers whoever waits for the next-level press.
 * Set stores the clear and starts a detached coroutine, which a newer Set, a hide or destruction
 * cancels through its token. The wait is separate: a completion source carries the press or the
 * close back to the caller, and it can be requested before the button has appeared. Bind has to
 * come before the star step, where the progress is read.
 */
#include "shell/ui_level_complete.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "ads/ad.h"
#include "ads/ui_ad_view.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "mapdata/progress/progress.h"
#include "shell/ui_level_complete_star.h"
#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"

namespace qv {

namespace {

// Delays are given in milliseconds while D and the tween durations are in seconds: D = 0.5 gives
// 500.
constexpr double Ms(float seconds) { return 1000.0 * static_cast<double>(seconds); }

}  // namespace

// A copy starts blank: parts, bindings, target, running sequence and pending wait stay with the
// source, so the clone needs its own SetParts and Bind.
UILevelComplete::UILevelComplete(const UILevelComplete& other) : Cloneable(other) {}

UILevelComplete::~UILevelComplete() = default;

void UILevelComplete::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.nextLevel != nullptr) parts_.nextLevel->OnClick.Add([this] { OnClickNextLevel(); });
}

void UILevelComplete::Bind(AD* ad, Progress* progress) {
    ad_ = ad;
    progress_ = progress;
}

std::string UILevelComplete::FormatSeconds(double seconds) {
    // llround has no defined result for NaN or infinity, and a negative time would print minus
    // signs inside the fields.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // Rounding before the split lets the carry reach the minutes: 59.996 s becomes 6000 hundredths
    // and prints 1:00.00 instead of 0:60.00.
    const auto hundredths = static_cast<long long>(std::llround(seconds * 100.0));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, (hundredths / 100) % 60,
                  hundredths % 100);
    return text;
}

void UILevelComplete::Set(const World::Target& target, const Clear& clear) {
    target_ = target;
    clear_ = clear;
    // Without the cancel, an earlier reveal would go on showing its parts in the middle of the new
    // one.
    if (sequence_ != nullptr) sequence_->Cancel();
    sequence_ = std::make_unique<CancellationSource>();
    Sequence(sequence_->Token()).Forget();
}

Task<bool> UILevelComplete::WaitForOnClickNextLevel() {
    if (utcs_ != nullptr) utcs_->TrySetResult(false);
    utcs_ = std::make_unique<CompletionSource<bool>>();
    return utcs_->Task();
}

void UILevelComplete::OnClickNextLevel() {
    // Taken out before Hide because OnHide completes whatever is left in utcs_ with false, which
    // would report the press as an ordinary close.
    std::unique_ptr<CompletionSource<bool>> pending = std::move(utcs_);
    Hide();
    if (pending != nullptr) pending->TrySetResult(true);
}

void UILevelComplete::HideAll() {
    sequenceDone_ = false;
    for (Label* caption : {parts_.level, parts_.complete, parts_.playTime, parts_.bestTime, parts_.assist}) {
        if (caption != nullptr) caption->Object().SetActive(false);
    }
    if (parts_.easyStar != nullptr) parts_.easyStar->Hide();
    if (parts_.hardStar != nullptr) parts_.hardStar->Hide();
    if (parts_.nextLevel != nullptr) parts_.nextLevel->Object().SetActive(false);
    if (parts_.ad != nullptr) parts_.ad->Hide();
}

void UILevelComplete::PopIn(SceneObject& object, float from, float duration) {
    object.SetActive(true);
    Engine* engine = Engine::Of(object);
    // Without an engine there are no tweens, so the object takes its final size at once.
    if (engine == nullptr) {
        object.SetLocalScale(Vec2{1.0f, 1.0f});
        return;
    }
    // A tween left from an earlier reveal would keep writing the scale against the new one.
    engine->Tweens().Kill(&object);
    object.SetLocalScale(Vec2{from, from});
    ScaleTo(engine->Tweens(), object, 1.0f, duration).SetEase(Ease::OutBack).SetRealTime();
}

// With D = 0.5 the level caption comes at 0.625 s, the times at 0.875 s, the easy star at 1.375 s,
// the hard star at 1.625 s and the button at 2.625 s.
Task<> UILevelComplete::Sequence(CancellationToken token) {
    HideAll();
    FxContext* fx = HasObject() ? FxContext::Find(Object()) : nullptr;
    auto showUp = [fx] {
        if (fx != nullptr) Audio::ShowUp(*fx);
    };
    // 1. The banner slot.
    if (parts_.ad != nullptr) {
        parts_.ad->Show();
        PopIn(parts_.ad->Object(), AdStartScale, D);
    }
    showUp();
    // 2. The level caption.
    co_await Tasks::Delay(Ms(1.25f * D), DelayKind::Real, token);
    if (parts_.level != nullptr) {
        parts_.level->SetText(StringBuild::Format(Localize::Get("UI/Level"), target_.world, target_.level));
        PopIn(parts_.level->Object(), CaptionStartScale, D);
    }
    showUp();
    co_await Tasks::Delay(Ms(0.5f * D), DelayKind::Real, token);
    // 3. "Complete!" with the times.
    if (parts_.complete != nullptr) PopIn(parts_.complete->Object(), CaptionStartScale, D);
    // A time that is absent leaves its line hidden, as HideAll set it.
    if (parts_.playTime != nullptr && clear_.playTime) {
        parts_.playTime->SetText(StringBuild::Format(Localize::Get("UI/PlayTime"), FormatSeconds(*clear_.playTime)));
        PopIn(parts_.playTime->Object(), CaptionStartScale, D);
    }
    if (parts_.bestTime != nullptr && clear_.bestTime) {
        parts_.bestTime->SetText(StringBuild::Format(Localize::Get("UI/BestTime"), FormatSeconds(*clear_.bestTime)));
        PopIn(parts_.bestTime->Object(), CaptionStartScale, D);
    }
    if (parts_.assist != nullptr && clear_.speedPercent != 100) {
        parts_.assist->SetText(StringBuild::Format(Localize::Get("UI/AssistSpeed"), clear_.speedPercent));
        PopIn(parts_.assist->Object(), CaptionStartScale, D);
    }
    showUp();
    co_await Tasks::Delay(Ms(D), DelayKind::Real, token);
    // 4. The stars, from the progress as the clear left it.
    const SaveFile::Level level =
        progress_ != nullptr ? progress_->GetLevel(target_.world, target_.level) : SaveFile::Level{};
    // The stars run detached, so the delays below count from the start of each Show and the two
    // animations overlap. They share the token, so a cancel reaches them as well.
    if (parts_.easyStar != nullptr) parts_.easyStar->Show(D, level.easy, token).Forget();
    co_await Tasks::Delay(Ms(0.5f * D), DelayKind::Real, token);
    if (parts_.hardStar != nullptr) parts_.hardStar->Show(D, level.hard, token).Forget();
    co_await Tasks::Delay(Ms(2.0f * D), DelayKind::Real, token);
    // 5. The next-level button.
    showUp();
    if (parts_.nextLevel != nullptr) PopIn(parts_.nextLevel->Object(), CaptionStartScale, D);
    sequenceDone_ = true;
}

void UILevelComplete::OnHide() {
    if (sequence_ != nullptr) sequence_->Cancel();
    if (parts_.ad != nullptr) parts_.ad->Hide();
    if (ad_ != nullptr) ad_->HideBanner();
    // Empty after a next-level press, so false goes out only for other closes. Moving the source
    // out first leaves utcs_ free if the waiter asks for a new wait as it resumes.
    if (std::unique_ptr<CompletionSource<bool>> pending = std::move(utcs_)) pending->TrySetResult(false);
}

void UILevelComplete::OnDestroyed() {
    if (sequence_ != nullptr) sequence_->Cancel();
}

}  // namespace qv
