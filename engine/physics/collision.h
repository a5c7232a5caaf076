#pragma once
// What the physics world reports to components and to queries.
#include "engine/math/vec.h"

namespace qv {

class Collider;
class RigidBody;
class SceneObject;

// One solid contact as seen by one of its two sides (the receiver).
// `Normal` points from the other object into the receiver: a ball resting on
// a tile sees (0, 1), the tile sees (0, -1).
struct Collision {
    Collider* ThisCollider = nullptr;   // the receiver's collider
    Collider* OtherCollider = nullptr;  // never null while the hook runs
    SceneObject* OtherObject = nullptr; // the other collider's object
    RigidBody* OtherBody = nullptr;     // the body the other collider rides on; null for static colliders
    Vec2 Point;                         // the first contact point (world)
    Vec2 Normal;                        // unit vector, other → receiver; (0, 0) if no point
    Vec2 RelativeVelocity;              // receiver's linear velocity minus the other's
    int PointCount = 0;                 // 1 or 2 for a touching solid contact
};

// One ray-cast hit. Hits are sorted nearest first; a collider containing the
// ray's origin is a hit at distance 0.
struct RaycastHit {
    Collider* HitCollider = nullptr;
    Vec2 Point;
    Vec2 Normal;  // surface normal at the hit; the reversed ray direction for a start inside
    float Distance = 0.0f;
    float Fraction = 0.0f;  // Distance / the ray's length (0 for a point test)
};

}  // namespace qv
