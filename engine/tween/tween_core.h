#pragma once
// The state and timeline of one tween, shared by the manager (which owns it
// and advances it) and the handles (which observe it). Internal to the tween
// facility: users hold a Tween handle.
//
// Timeline: the delay runs down first; the frame in which it runs out reads
// the start value and plays the part of the frame left over. Each loop lasts
// `duration` seconds; time that runs past the end of a loop carries into the
// next, so long runs stay in step with the clock. A zero duration completes
// all its loops in the first update that is past the delay.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace qv::detail {

class TweenCore {
public:
    // Accumulated time this close below a boundary (end of delay, end of a
    // loop) counts as reaching it, so frame times such as 0.02 that are not
    // exact in binary still end a 0.1 s delay in the fifth frame.
    static constexpr double Tolerance = 1e-5;

    explicit TweenCore(float duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    bool Alive() const { return alive_; }
    bool Paused() const { return paused_; }
    bool RealTime() const { return realTime_; }
    const void* Target() const { return target_; }
    int CompletedLoops() const { return loopIndex_; }

    void SetEase(Ease ease, float overshoot) {
        ease_ = ease;
        overshoot_ = overshoot;
    }
    void SetLoops(int count, LoopType type);
    void SetDelay(float seconds);
    void SetRealTime(bool realTime) { realTime_ = realTime; }
    void SetRelative(bool relative);
    void MakeFrom();
    void SetTarget(const void* key) { target_ = key; }
    void SetLink(std::weak_ptr<const void> token);
    void SetPaused(bool paused) { paused_ = paused; }
    void SetOnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    void SetOnKill(std::function<void()> callback) { onKill_ = std::move(callback); }

    // Advances by one frame of `seconds`.
    void Advance(double seconds);
    // Jumps to the final value, runs OnUpdate, OnComplete, OnKill and ends.
    void Finish();
    // Ends and runs OnKill. Like every operation, it ends silently instead
    // when the linked object is gone: callbacks tend to reach for it.
    void Kill();

protected:
    // Reads the start value from the property and resolves a relative end.
    virtual void Capture(bool relative) { (void)relative; }
    // Reads the current value as the end and sets the property to the start
    // value given as the end (for From()).
    virtual void Reverse(bool relative) { (void)relative; }
    // Writes the value at eased fraction `fraction` of loop `increments` of an
    // incremental tween (0 for the other loop types). Fractions 0 and 1 give
    // the exact start and end values.
    virtual void Apply(float fraction, int increments) {
        (void)fraction;
        (void)increments;
    }

private:
    bool LinkAlive() const { return !linked_ || !link_.expired(); }
    void EnsureCaptured();
    void ApplyAt(double position);
    // Ends without running any callback (the linked object is gone).
    void Drop();
    void ClearCallbacks();
    bool Endless() const { return loops_ < 0; }

    double duration_;
    double delayLeft_ = 0.0;
    double position_ = 0.0;  // time into the current loop
    int loopIndex_ = 0;      // loops played to their end
    int loops_ = 1;          // negative: endless
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Linear;
    float overshoot_ = DefaultBackOvershoot;
    const void* target_ = nullptr;
    std::weak_ptr<const void> link_;
    bool linked_ = false;
    bool alive_ = true;
    bool paused_ = false;
    bool realTime_ = false;
    bool relative_ = false;
    bool begun_ = false;     // the delay has run out
    bool captured_ = false;  // start and end values are known
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
};

}  // namespace qv::detail
