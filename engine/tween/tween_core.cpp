#include "engine/tween/tween_core.h"

#include <algorithm>

namespace qv::detail {

TweenCore::TweenCore(float duration)
    : duration_(duration > 0.0f ? static_cast<double>(duration) : 0.0) {}

void TweenCore::SetLoops(int count, LoopType type) {
    loops_ = count == 0 ? 1 : (count < 0 ? -1 : count);
    loopType_ = type;
}

void TweenCore::SetDelay(float seconds) {
    if (begun_) return;
    delayLeft_ = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

void TweenCore::SetRelative(bool relative) {
    if (!captured_) relative_ = relative;
}

void TweenCore::SetLink(std::weak_ptr<const void> token) {
    link_ = std::move(token);
    linked_ = true;
}

void TweenCore::MakeFrom() {
    if (!alive_ || captured_) return;
    if (!LinkAlive()) {
        Drop();
        return;
    }
    Reverse(relative_);
    captured_ = true;
}

void TweenCore::EnsureCaptured() {
    if (captured_) return;
    Capture(relative_);
    captured_ = true;
}

void TweenCore::Advance(double seconds) {
    if (!alive_ || paused_) return;
    if (!LinkAlive()) {
        Drop();
        return;
    }
    double t = seconds > 0.0 ? seconds : 0.0;
    if (!begun_) {
        delayLeft_ -= t;
        if (delayLeft_ > Tolerance) return;
        // What is left of the frame after the delay (a hair below zero when the
        // delay ended within the tolerance) plays on.
        t = -delayLeft_;
        delayLeft_ = 0.0;
        begun_ = true;
        EnsureCaptured();
    }
    position_ += t;
    if (duration_ <= 0.0) {
        Finish();
        return;
    }
    while (position_ >= duration_ - Tolerance) {
        if (!Endless() && loopIndex_ + 1 >= loops_) {
            Finish();
            return;
        }
        position_ -= duration_;
        ++loopIndex_;
    }
    ApplyAt(position_);
    if (!alive_ || !onUpdate_) return;
    // The callback is moved out while it runs so that it may replace itself or
    // end its own tween without destroying the function being executed.
    std::function<void()> callback;
    callback.swap(onUpdate_);
    callback();
    if (alive_ && !onUpdate_) onUpdate_.swap(callback);
}

void TweenCore::ApplyAt(double position) {
    const double raw = std::clamp(position / duration_, 0.0, 1.0);
    float t = static_cast<float>(raw);
    if (loopType_ == LoopType::Yoyo && loopIndex_ % 2 == 1) t = 1.0f - t;
    Apply(EaseValue(ease_, t, overshoot_), loopType_ == LoopType::Incremental ? loopIndex_ : 0);
}

void TweenCore::Finish() {
    if (!alive_) return;
    if (!LinkAlive()) {
        Drop();
        return;
    }
    EnsureCaptured();
    alive_ = false;
    const int last = Endless() ? loopIndex_ : loops_ - 1;
    loopIndex_ = last + 1;
    const bool backwards = loopType_ == LoopType::Yoyo && last % 2 == 1;
    Apply(backwards ? 0.0f : 1.0f, loopType_ == LoopType::Incremental ? last : 0);
    std::function<void()> update;
    std::function<void()> complete;
    std::function<void()> kill;
    update.swap(onUpdate_);
    complete.swap(onComplete_);
    kill.swap(onKill_);
    if (update) update();
    if (complete) complete();
    if (kill) kill();
}

void TweenCore::Kill() {
    if (!alive_) return;
    if (!LinkAlive()) {
        Drop();
        return;
    }
    alive_ = false;
    std::function<void()> kill;
    kill.swap(onKill_);
    ClearCallbacks();
    if (kill) kill();
}

void TweenCore::Drop() {
    alive_ = false;
    ClearCallbacks();
}

void TweenCore::ClearCallbacks() {
    // Safe at any time: a callback that is running has been moved out of its
    // slot first. Clearing frees what the callbacks captured.
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

}  // namespace qv::detail
