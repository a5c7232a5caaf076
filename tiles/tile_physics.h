#pragma once
// What the timed and moving kinds ask of the running engine: the fixed time
// step, the physics world of the scene a tile lives in, the tile behind a
// collider and the grid-aligned ray cast that moving blocks use.
#include <optional>

#include "engine/math/vec.h"
#include "engine/physics/collision.h"

namespace qv {

class BaseObject;
class BaseTile;
class Collider;
class PhysicsWorld;
class SceneObject;

struct TilePhysics {
    // The engine's fixed time step (0.02 s when no engine runs).
    static float FixedStep(const SceneObject& object);
    static PhysicsWorld* WorldOf(const SceneObject& object);
    // The simulated object a collider belongs to (its own object or the
    // nearest ancestor carrying one), or null.
    static BaseObject* OwnerOf(const Collider& collider);
    static BaseTile* TileOf(const Collider& collider);
    // The nearest collider on `mask` along a grid direction; diagonal
    // directions report no hit (moving blocks face the four grid directions).
    static std::optional<RaycastHit> CastStraight(PhysicsWorld& world, Vec2 origin, Vec2 dir, float length, uint32_t mask);
};

}  // namespace qv
