#pragma once
// The cannon: after its delay it charges (the fill brightens over the last
// half second) and fires a red cannon ball along its direction every
// interval; a landing on it, or a rock landing on it, fires a blue one. A
// portal facing its muzzle makes the balls leave from the partner portal.
#include "core/base_parent_block.h"
#include "engine/task/task.h"
#include "tiles/cannon_ball_child.h"

namespace qv {

class SpriteRenderer;

class Cannon : public Cloneable<Cannon, BaseParentBlock<CannonBallChild>> {
public:
    static constexpr float AlphaDuration = 0.5f;
    static constexpr float MinInterval = 0.1f;
    static constexpr qv::Color Red{255.0f / 255.0f, 125.0f / 255.0f, 183.0f / 255.0f, 1.0f};
    static constexpr qv::Color Blue{41.0f / 255.0f, 171.0f / 255.0f, 226.0f / 255.0f, 1.0f};

    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;

    CannonBallChild* Fire(CannonBallChild::Color color);
    float FillAlpha() const;

    SpriteRenderer* fillSprite = nullptr;
    float delay = 0.0f;
    float interval = 0.0f;
    float speed = 0.0f;
    void WriteState(StateFields& fields) const override;

private:
    Task<> FireTask(CancellationToken token);
    Task<float> ChargeWait(float duration, CancellationToken token);
};

}  // namespace qv
