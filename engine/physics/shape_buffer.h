#pragma once
// Room for the shape of one fixture while it is being built, and the checks
// that keep degenerate shapes (which Box2D asserts on) out of the world.
// Internal to the physics facility.
#include <box2d/box2d.h>

#include <span>

#include "engine/math/vec.h"
#include "engine/scene/affine.h"

namespace qv {

struct ShapeBuffer {
    b2PolygonShape Polygon;
    b2CircleShape Circle;
    const b2Shape* Shape = nullptr;
};

// The parallelogram centre ± a ± b, counter-clockwise in the same vertex order
// as b2PolygonShape::SetAsBox (so an unturned box is exactly SetAsBox).
// False when an edge or the area is too small for Box2D.
bool SetParallelogram(b2PolygonShape& out, Vec2 center, Vec2 a, Vec2 b);
// The convex hull of `points` (3 to 8 of them). False when the hull is
// degenerate (fewer than three distinct corners or next to no area).
bool SetConvexHull(b2PolygonShape& out, std::span<const Vec2> points);
// False for a radius too small to simulate.
bool SetCircle(b2CircleShape& out, Vec2 center, float radius);

}  // namespace qv
