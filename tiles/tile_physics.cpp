/*
 * Small lookups that lead from a scene object or collider to the engine, world or tile behind it.
 * The pointer lookups answer null when a link is missing, so callers must check the result.
 */
#include "tiles/tile_physics.h"

#include "core/base_tile.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace qv {

float TilePhysics::FixedStep(const SceneObject& object) {
    const Engine* engine = Engine::Of(object);
    return static_cast<float>(engine != nullptr ? engine->GetTime().FixedDeltaTime() : 0.02);
}

PhysicsWorld* TilePhysics::WorldOf(const SceneObject& object) {
    Scene* scene = object.GetScene();
    return scene != nullptr ? scene->Physics() : nullptr;
}

BaseObject* TilePhysics::OwnerOf(const Collider& collider) {
    // This test has to come first, because the next line asks the collider for its object.
    if (!collider.HasObject()) return nullptr;
    return collider.Object().GetComponentInParent<BaseObject>();
}

BaseTile* TilePhysics::TileOf(const Collider& collider) {
    BaseObject* owner = OwnerOf(collider);
    return owner != nullptr ? owner->AsTile() : nullptr;
}

std::optional<RaycastHit> TilePhysics::CastStraight(PhysicsWorld& world, Vec2 origin, Vec2 dir, float length,
                                                    uint32_t mask) {
    // The comparison with zero is exact, so a direction such as (1, 0.0001) already counts as
    // diagonal and reports no hit.
    if (dir.x != 0.0f && dir.y != 0.0f) return std::nullopt;
    return world.RayCastFirst(origin, dir, length, mask, false);
}

}  // namespace qv
