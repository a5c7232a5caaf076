/*
 * Plays keyframed clips by moving a time value forward and reading poses and events from it.
 * Update advances the time and passes the events it crossed to the sink, while Pose samples the
 * current clip at that time without changing anything. Both rely on keys and events being in time
 * order.
 */
#include "fx/effect_animation.h"

#include <algorithm>

namespace qv {

void AnimationClip::AddEvent(AnimationEvent event) {
    if (std::find(events.begin(), events.end(), event) != events.end()) return;
    // The upper bound puts a new event at 0.5 behind those already at 0.5, so equal times fire in
    // the order added.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

AnimationPose AnimationClip::Sample(float time) const {
    if (keys.empty()) return {};
    const auto pose = [](const AnimationKey& k) { return AnimationPose{k.scale, k.rotation, k.alpha}; };
    if (time <= keys.front().time) return pose(keys.front());
    if (time >= keys.back().time) return pose(keys.back());
    // The two returns above leave a time strictly inside the keys, so both neighbours exist.
    // Between scale 1 at 0 and scale 2 at 0.5, time 0.25 gives t = 0.5 and scale 1.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {a.scale + (b.scale - a.scale) * t, a.rotation + (b.rotation - a.rotation) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

void EffectAnimation::Rewind() { time_ = 0.0f; }

bool EffectAnimation::Play() {
    if (current_ >= clips_.size()) return false;
    playing_ = true;
    return true;
}

// The first clip of that name wins; an unknown name leaves the current play as it was.
bool EffectAnimation::Play(std::string_view clip) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == clip) {
            current_ = i;
            Rewind();
            return Play();
        }
    }
    return false;
}

const AnimationClip* EffectAnimation::CurrentClip() const {
    return current_ < clips_.size() ? &clips_[current_] : nullptr;
}

AnimationPose EffectAnimation::Pose() const {
    const AnimationClip* clip = CurrentClip();
    return clip != nullptr ? clip->Sample(time_) : AnimationPose{};
}

void EffectAnimation::Update(float deltaTime, const EventSink& sink) {
    const AnimationClip* clip = CurrentClip();
    if (!playing_ || clip == nullptr) return;
    const float from = time_;
    time_ = std::min(time_ + std::max(deltaTime, 0.0f), clip->length);
    const bool ended = time_ + EndTolerance >= clip->length;
    if (ended) {
        time_ = clip->length;
        playing_ = false;
    }
    // The clip's events are copied: a handler may change the clip list.
    const std::vector<AnimationEvent> events = clip->events;
    for (const AnimationEvent& e : events) {
        // The range is half-open so that an event on a frame boundary fires once: a step from 0.25
        // to 0.5 leaves an event at 0.5 to the next step. The last step has no successor, so it
        // includes its end.
        const bool reached = e.time >= from && (e.time < time_ || (ended && e.time <= time_));
        if (!reached) continue;
        if (sink && !sink(e)) return;
    }
}

}  // namespace qv
