#pragma once
// How spikes, chain links and laser beams meet the ball: it leaves any
// special movement, a landing bounces it with `jumpFactor`, and a side or
// corner contact pushes it back (2.5 cells per second against the normal).
// An underside contact does nothing more; callers add their own rules.
#include "core/collision_direction.h"
#include "engine/math/vec.h"

namespace qv {

class IBall;

void BounceOrPushBack(IBall& ball, CollisionDirection direction, Vec2 normal, float jumpFactor);

}  // namespace qv
