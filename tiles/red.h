#pragma once
// The patrolling red block: a kinematic block that runs along its direction
// at its speed and turns back at walls with the overshoot reflected. It
// kills the ball on any side but its top; a ball landing on it, a spike
// point, a red-bounce block, a red blink block, a rock, a cannon ball or a
// dagger destroys it until the next reset.
#include "core/base_block.h"

namespace qv {

class Red : public Cloneable<Red, BaseBlock> {
public:
    void OnStart() override;
    void OnFixedUpdate(float deltaTime) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;

    // Deactivated with no effect or sound; back at the next reset.
    void Die();

    float speed = 3.0f;
    Vec2i preTilePosition;
    void WriteState(StateFields& fields) const override;

private:
    bool IsDeadlyContact(const Collider& other) const;
};

}  // namespace qv
