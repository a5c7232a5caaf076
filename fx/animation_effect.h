#pragma once
// An effect that plays an animation clip once and returns itself to its pool
// when the clip's end event fires. On creation every clip gets two events: at
// time 0 "AnimationStartHandler" and at its length "AnimationCompleteHandler",
// each with the clip's name. The animation advances with the scaled frame time.
#include <string_view>

#include "fx/base_effect.h"
#include "fx/effect_animation.h"
#include "fx/effect_sprite.h"

namespace qv {

class AnimationEffect : public Cloneable<AnimationEffect, BaseEffect> {
public:
    static constexpr std::string_view StartHandler = "AnimationStartHandler";
    static constexpr std::string_view CompleteHandler = "AnimationCompleteHandler";

    AnimationEffect();

    EffectAnimation& GetAnimation() { return animation_; }
    const EffectAnimation& GetAnimation() const { return animation_; }
    // The sprite drawn, before the animated pose scales, turns and fades it.
    EffectSprite& Sprite() { return sprite_; }
    const EffectSprite& Sprite() const { return sprite_; }
    // The sprite as it should be drawn now: size scaled, turned and alpha faded by the pose.
    EffectSprite CurrentSprite() const;

    // Rewinds the animation and plays it.
    void Play() override;

    void AnimationStartHandler(std::string_view clip);
    void AnimationCompleteHandler(std::string_view clip);

    void OnCreated() override;
    void FrameUpdate(float deltaTime) override;

private:
    bool Dispatch(const AnimationEvent& event);

    EffectAnimation animation_;
    EffectSprite sprite_;
};

}  // namespace qv
