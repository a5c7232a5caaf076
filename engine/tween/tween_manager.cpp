/*
 * Owns the tween cores in creation order and walks them by index to advance or end them. Callbacks
 * may re-enter the manager during a walk, so a counter marks running walks and ended cores stay in
 * the list meanwhile. Each walk takes the list size beforehand and calls Compact once its guard is
 * released; the outermost one then removes the dead cores.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/tween/tween_core.h"
#include "engine/tween/value_tween.h"

namespace qv {

namespace {

// Keeps the walk counter raised for the lifetime of a walk.
class WalkGuard {
public:
    // A counter rather than a flag, because walks nest: a callback inside Update may call KillAll,
    // and the list must stay locked after that inner walk ends.
    explicit WalkGuard(int& counter) : counter_(counter) { ++counter_; }
    ~WalkGuard() { --counter_; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& counter_;
};

template <typename T>
std::shared_ptr<detail::TweenCore> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter,
                                                  T end, float duration) {
    return std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

}  // namespace

TweenManager::TweenManager() = default;
// Releases the list without calling Finish or Kill on the cores, which is why no callback runs.
TweenManager::~TweenManager() = default;

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    tweens_.push_back(core);
    // The handle takes a weak pointer, leaving the list as the lasting owner.
    return Tween(core);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Add(MakeValueTween<float>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration) {
    return Add(MakeValueTween<Vec2>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
    return Add(MakeValueTween<Vec3>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return Add(MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    // A plain core of zero duration: its Apply writes nothing, and once the delay has run out
    // Advance goes straight to Finish, which runs the callback.
    auto core = std::make_shared<detail::TweenCore>(0.0f);
    core->SetDelay(seconds);
    core->SetRealTime(realTime);
    core->SetOnComplete(std::move(callback));
    return Add(std::move(core));
}

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    {
        WalkGuard guard(walking_);
        const double scaled = static_cast<double>(scaledDeltaTime);
        const double unscaled = static_cast<double>(unscaledDeltaTime);
        // Tweens added by callbacks land past `count` and wait for the next frame.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            // The core stays owned by the list during the walk (no compaction),
            // so the raw pointer outlives any reallocation of the list.
            detail::TweenCore* core = tweens_[i].get();
            // An earlier callback in this walk may have ended this tween, which is then still
            // listed.
            if (core->Alive()) core->Advance(core->RealTime() ? unscaled : scaled);
        }
    }
    // Placed after the block so that the guard has lowered the counter first; inside it, Compact
    // would do nothing.
    Compact();
}

int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    int killed = 0;
    {
        WalkGuard guard(walking_);
        // Tweens that callbacks start during the walk are left alone, even with the same target.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            detail::TweenCore* core = tweens_[i].get();
            if (!core->Alive() || core->Target() != target) continue;
            // Counted before it ends, so a tween whose linked object is gone counts as well,
            // although it runs no callback.
            ++killed;
            if (complete) {
                core->Finish();
            } else {
                core->Kill();
            }
        }
    }
    Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    {
        WalkGuard guard(walking_);
        // A tween started by an OnComplete or OnKill callback here outlives the call, so
        // ActiveCount may be above 0 afterwards.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            detail::TweenCore* core = tweens_[i].get();
            if (!core->Alive()) continue;
            ++killed;
            if (complete) {
                core->Finish();
            } else {
                core->Kill();
            }
        }
    }
    Compact();
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& core) { return core->Alive() && core->Target() == target; });
}

int TweenManager::ActiveCount() const {
    // Counts instead of taking the list size, which during a walk still includes ended tweens.
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return core->Alive(); }));
}

void TweenManager::Compact() {
    if (walking_ > 0) return;
    // Keeps the remaining tweens in creation order, on which the update order rests.
    std::erase_if(tweens_, [](const auto& core) { return !core->Alive(); });
}

}  // namespace qv
