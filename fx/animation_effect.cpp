/*
 * Ties an effect's lifetime to its clip: creation adds a start and an end event to each clip,
 * frame updates pass fired events to Dispatch, and the end event releases the object.
 */
#include "fx/animation_effect.h"

namespace qv {

AnimationEffect::AnimationEffect() { ReceiveFrameUpdates(); }

void AnimationEffect::OnCreated() {
    // Only clips already present get the events, so one added later has no end event from here to
    // release the effect.
    for (AnimationClip& clip : animation_.Clips()) {
        clip.AddEvent({0.0f, std::string(StartHandler), clip.name});
        clip.AddEvent({clip.length, std::string(CompleteHandler), clip.name});
    }
}

void AnimationEffect::Play() {
    animation_.Rewind();
    animation_.Play();
}

void AnimationEffect::FrameUpdate(float deltaTime) {
    animation_.Update(deltaTime, [this](const AnimationEvent& e) { return Dispatch(e); });
}

// Events with other names run no handler.
bool AnimationEffect::Dispatch(const AnimationEvent& event) {
    if (event.functionName == StartHandler) {
        AnimationStartHandler(event.stringParameter);
    } else if (event.functionName == CompleteHandler) {
        AnimationCompleteHandler(event.stringParameter);
    }
    // Once released, the instance takes no further events of this frame.
    return IsActiveAndEnabled();
}

void AnimationEffect::AnimationStartHandler(std::string_view /*clip*/) {}

void AnimationEffect::AnimationCompleteHandler(std::string_view /*clip*/) { Release(); }

EffectSprite AnimationEffect::CurrentSprite() const {
    const AnimationPose pose = animation_.Pose();
    // Posing a copy keeps sprite_ unchanged between calls: alpha 0.8 with pose alpha 0.5 gives 0.4
    // each time.
    EffectSprite s = sprite_;
    s.size = s.size * pose.scale;
    s.rotation += pose.rotation;
    s.color.a *= pose.alpha;
    return s;
}

}  // namespace qv
