/*
 * Picks the ball's reaction to a contact: the enter hook filters and dispatches by side, and the
 * virtual handlers play the sound and change the ball. Corners run through the side handler, so
 * overriding that one changes both. A destroyed block is only deactivated, which lets OnReset
 * bring it back.
 */
#include "core/base_block.h"

#include "core/iball.h"
#include "core/play_context.h"
#include "fx/audio.h"
#include "fx/effect.h"
#include "engine/scene/scene_object.h"

namespace qv {

void BaseBlock::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    if (ball.IgnoreCollision()) return;
    if (ball.IsHolding()) {
        // A block that moved into a held ball during this step crushes it.
        const Vec2 moved = Position() - PrePosition();
        // Compares squared lengths, so the limit is 0.00001 units of movement. A block at rest
        // lets a held ball reach the switch.
        if (moved.x * moved.x + moved.y * moved.y >= 1e-10f) {
            ball.Die();
            return;
        }
    }
    switch (direction) {
        case CollisionDirection::Top: OnCollisionEnterPlayerTop(ball, normal); break;
        case CollisionDirection::Left:
        case CollisionDirection::Right: OnCollisionEnterPlayerSide(ball, normal); break;
        case CollisionDirection::Edge: OnCollisionEnterPlayerEdge(ball, normal); break;
        case CollisionDirection::Bottom:
            Audio::Collision(Ctx());
            ball.SetNormalState();
            break;
    }
}

void BaseBlock::OnCollisionEnterPlayerTop(IBall& ball, Vec2 /*normal*/) {
    Audio::Collision(Ctx());
    ball.Jump(1.0f);
    if (IsDestructible()) Destroy();
}

void BaseBlock::OnCollisionEnterPlayerSide(IBall& ball, Vec2 normal) {
    Audio::Collision(Ctx());
    // A normal with x = 1 gives 1 * -5 * 0.5 = -2.5.
    ball.SetVelocityX(normal.x * -REFLECTION * 0.5f);
    ball.SetNormalState();
}

void BaseBlock::OnCollisionEnterPlayerEdge(IBall& ball, Vec2 normal) { OnCollisionEnterPlayerSide(ball, normal); }

void BaseBlock::OnCollisionStayPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) {
    // Unlike on enter, a held ball dies here even if the block has not moved.
    if (ball.IsHolding()) {
        ball.Die();
        return;
    }
    ball.SetNormalState();
}

void BaseBlock::Destroy() {
    Effect::Destructible(Ctx(), Position());
    Object().SetActive(false);
}

}  // namespace qv
