#pragma once
// A small animation player as data: named clips of a fixed length, each with
// keyframes of scale, rotation and alpha (linear between keys) and events that
// call a handler by name with a text parameter when the play reaches their
// time. Clips do not loop: a play stops at the end of its clip.
//
// Events are kept by handler name, not as callbacks, so a clip copies safely
// with the object it belongs to; the owner dispatches each fired event.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AnimationKey {
    float time = 0.0f;
    float scale = 1.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float alpha = 1.0f;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    bool operator==(const AnimationEvent&) const = default;
};

// The animated values at one moment.
struct AnimationPose {
    float scale = 1.0f;
    float rotation = 0.0f;
    float alpha = 1.0f;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    std::vector<AnimationKey> keys;      // in time order
    std::vector<AnimationEvent> events;  // in time order

    // Adds the event in time order (after events of the same time); an event
    // equal to one the clip has is not added twice.
    void AddEvent(AnimationEvent event);
    AnimationPose Sample(float time) const;
};

class EffectAnimation {
public:
    // A play this close to the end of its clip counts as at the end (frame
    // times summed in float fall a hair short of exact sums).
    static constexpr float EndTolerance = 1e-5f;

    // Called for each event the play reaches; returning false stops the
    // dispatch of the frame's remaining events (the owner has gone away).
    using EventSink = std::function<bool(const AnimationEvent&)>;

    std::vector<AnimationClip>& Clips() { return clips_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    void AddClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }

    // Back to the start of the current clip, with no event fired yet.
    void Rewind();
    // Plays the current clip (the first one unless another was chosen) from
    // where it stands; false when there is no such clip.
    bool Play();
    // Chooses the clip by name and plays it from its start.
    bool Play(std::string_view clip);
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

    // Advances a playing clip by `deltaTime`. Fires, in time order, every event
    // whose time the play passed: the events at the start time of the advance
    // and up to, not including, the new time, and at the clip's end also the
    // events at its length. Then stops when the end is reached.
    void Update(float deltaTime, const EventSink& sink);

    const AnimationClip* CurrentClip() const;
    float Time() const { return time_; }
    AnimationPose Pose() const;

private:
    std::vector<AnimationClip> clips_;
    size_t current_ = 0;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace qv
