#pragma once
// The bouncing red block: a dynamic block that falls against its facing
// along its own axis and, after its delay and then every interval, is thrown
// back along its facing at its launch speed; the fill fades in over the last
// half second before each throw. It kills the ball on any contact.
#include "core/dynamic_block.h"
#include "engine/task/task.h"

namespace qv {

class SpriteRenderer;

class RedBounce : public Cloneable<RedBounce, DynamicBlock> {
public:
    static constexpr float AlphaDuration = 0.5f;
    static constexpr float InterpolateValue = 0.2f;

    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnSetDirection() override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;

    float FillAlpha() const;

    SceneObject* spriteTransform = nullptr;
    SpriteRenderer* fillSprite = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    Task<> BounceTask(CancellationToken token);
    Task<float> FadeWait(float duration, CancellationToken token);
    void SetFillAlpha(float alpha);
};

}  // namespace qv
