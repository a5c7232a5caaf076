#pragma once
// Runs the tweens of one engine instance. The frame loop calls Update once per
// frame with the frame's scaled and unscaled time; tweens advance in the
// order they were created, which keeps runs deterministic.
//
// Callbacks run inside Update (or inside Kill/KillAll/Complete) and may start
// and end tweens freely, their own included. A tween started while Update runs
// gets its first update in the next frame.
//
// Destroying the manager ends its tweens without running any callback.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace qv {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens a property from the value `getter` returns when the tween starts
    // (after its delay) to `end` over `duration` seconds, writing each frame's
    // value through `setter`. A duration of 0 or less sets the end value in the
    // first update.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // Runs `callback` once, in the first update at which `seconds` have passed
    // (its OnComplete). A delay of 0 fires in the next update.
    Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

    // Advances every tween: real-time tweens by `unscaledDeltaTime`, the others
    // by `scaledDeltaTime`. Negative times count as 0.
    void Update(float scaledDeltaTime, float unscaledDeltaTime);

    // Ends every active tween whose target is `target` (with `complete`, each
    // first jumps to its final value and runs OnComplete). Returns how many.
    // Tweens without a target are never matched (Kill(nullptr) returns 0).
    int Kill(const void* target, bool complete = false);
    // Ends every active tween. Returns how many.
    int KillAll(bool complete = false);

    bool IsTweening(const void* target) const;
    int ActiveCount() const;

private:
    Tween Add(std::shared_ptr<detail::TweenCore> core);
    // Drops ended tweens from the list unless a walk over it is running.
    void Compact();

    // In creation order. Ended tweens stay until the next compaction so that
    // walks by index stay valid while callbacks run.
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    int walking_ = 0;
};

}  // namespace qv
