#pragma once
// A handle to one running tween of a TweenManager. Handles are cheap to copy
// and safe to keep after the tween has ended (or after its manager is gone):
// every operation on an ended tween does nothing and the queries answer as
// for a stopped tween.
//
// Settings are fluent and are meant to be given right after creation:
//
//     tweens.To(getAlpha, setAlpha, 0.75f, 0.1f)
//         .SetEase(Ease::OutCubic)
//         .SetTarget(&block)
//         .OnComplete([&] { ... });
//
// Lifetime of a tween: it waits out its delay, reads its start value, plays
// its loops and completes on the exact end value, then ends. It also ends when
// killed, or silently when the object it is linked to is destroyed.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace qv {

class SceneObject;

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // odd loops run backwards, from the end value to the start value
    Incremental,  // every loop starts where the previous one ended
};

class Tween {
public:
    // A handle to nothing (as if to an ended tween).
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Linear unless set. `overshoot` shapes the back curves only.
    Tween& SetEase(Ease ease, float overshoot = DefaultBackOvershoot);
    // `count` loops in all; 0 counts as 1, a negative count loops forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Seconds before the tween starts; only before it has started.
    Tween& SetDelay(float seconds);
    // Runs on unscaled time, so it keeps running while the game is paused.
    Tween& SetRealTime(bool realTime = true);
    // The end value is taken as an offset from the start value. Only before the
    // start value has been read (before it starts, and before From()).
    Tween& SetRelative(bool relative = true);
    // Turns the tween around: the property jumps to the given end value now and
    // the tween runs from there to the value the property had.
    Tween& From();

    // The key that TweenManager::Kill(target) matches.
    Tween& SetTarget(const void* key);
    // The tween ends silently (no callbacks) once `object` is destroyed, and
    // never touches the property afterwards.
    Tween& LinkTo(const SceneObject& object);
    // The same with any liveness token: the tween ends when it expires.
    Tween& LinkTo(std::weak_ptr<const void> token);

    // After every change of the value, including the final one.
    Tween& OnUpdate(std::function<void()> callback);
    // When it completes: plays out, Complete(), or Kill(true).
    Tween& OnComplete(std::function<void()> callback);
    // Whenever it ends by completing or being killed (after OnComplete).
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween. With `complete`, it first jumps to its final value and
    // runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the final value (the end of the last loop; for endless loops,
    // the end of the current one), runs OnComplete and ends.
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Not ended yet (paused tweens are active).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Loops played to their end so far (0 once the tween has ended).
    int CompletedLoops() const;

private:
    std::shared_ptr<detail::TweenCore> Live() const;

    std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace qv
