#pragma once
// A solid tile that reacts to the ball by the side it touched: a landing on
// top bounces the ball (and breaks a destructible block), a side or corner
// contact pushes it back, an underside contact ends any special movement.
#include "core/base_tile.h"

namespace qv {

class BaseBlock : public Cloneable<BaseBlock, BaseTile> {
public:
    static constexpr float REFLECTION = 5.0f;

    bool IsDestructible() { return GetProperty(Property::Destructible) > 0.0f; }

    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    virtual void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal);
    virtual void OnCollisionEnterPlayerSide(IBall& ball, Vec2 normal);
    virtual void OnCollisionEnterPlayerEdge(IBall& ball, Vec2 normal);

    // Shows the breaking effect and deactivates the block until the next reset.
    virtual void Destroy();
    // The ball's stuck test pushes it out of this block with a top bounce.
    virtual void OnStuckPlayer(IBall& ball) { OnCollisionEnterPlayerTop(ball, Vec2{}); }
    // A launcher or teleporting mover that is moving the ball through itself
    // at this moment (the stuck test lets it push the ball out).
    virtual bool IsTeleporting() const { return false; }
};

}  // namespace qv
