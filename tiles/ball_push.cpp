/*
 * Picks the ball's velocity response from the contact side, after the state reset.
 */
#include "tiles/ball_push.h"

#include "core/base_block.h"
#include "core/iball.h"

namespace qv {

void BounceOrPushBack(IBall& ball, CollisionDirection direction, Vec2 normal, float jumpFactor) {
    ball.SetNormalState();
    switch (direction) {
        case CollisionDirection::Top: ball.Jump(jumpFactor); break;
        case CollisionDirection::Left:
        case CollisionDirection::Right:
        // Just the normal's x counts: a corner normal of (0.6, 0.8) gives -1.5.
        case CollisionDirection::Edge: ball.SetVelocityX(normal.x * -BaseBlock::REFLECTION * 0.5f); break;
        case CollisionDirection::Bottom: break;
    }
}

}  // namespace qv
