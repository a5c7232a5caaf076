#pragma once
// The side of a ball contact as seen from the tile: the ball landed on its
// top, hit its underside, one of its sides, or a corner.

namespace qv {

enum class CollisionDirection { Top, Bottom, Left, Right, Edge };

}  // namespace qv
