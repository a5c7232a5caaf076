/*
 * Keeps two motions apart: the frame update spins only the child sprite, while the fixed update
 * casts a ray ahead and moves the tile itself. Both scale with the speed read from the tile's
 * property at start.
 */
#include "tiles/dagger.h"

#include "core/iball.h"
#include "core/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/tile_physics.h"

namespace qv {

void Dagger::OnCreated() {
    BaseTile::OnCreated();
    auto* sprite = Object().GetComponentInChildren<SpriteRenderer>(true);
    spriteTransform = sprite != nullptr ? &sprite->Object() : nullptr;
}

void Dagger::OnStart() {
    BaseTile::OnStart();
    speed = GetProperty(Property::Speed);
}

void Dagger::OnReset() {
    BaseTile::OnReset();
    if (spriteTransform != nullptr && spriteTransform != &Object()) spriteTransform->SetLocalRotation(0.0f);
}

void Dagger::OnUpdate(float deltaTime) {
    BaseTile::OnUpdate(deltaTime);
    // A renderer on the tile's own object is left alone, since spinning it would turn the tile
    // too. At speed 3 the angle drops by 270 per second.
    if (spriteTransform != nullptr && spriteTransform != &Object()) {
        spriteTransform->SetLocalRotation(spriteTransform->LocalRotation() - 90.0f * speed * deltaTime);
    }
}

void Dagger::OnFixedUpdate(float deltaTime) {
    BaseTile::OnFixedUpdate(deltaTime);
    PhysicsWorld* world = TilePhysics::WorldOf(Object());
    if (world == nullptr) return;
    const Vec2 dir = Direction().ToFloat().Normalized();
    Vec2 step = dir * (speed * deltaTime);
    const float length = step.Length();
    if (const auto hit = TilePhysics::CastStraight(*world, Position() + dir * 0.5f, dir, length, LayerMask::ForElevator())) {
        SetLocalDirection(-LocalDirection());
        // The ray starts at the leading edge, half a cell ahead. With a step of 0.06 and a wall
        // 0.02 away the overshoot is 0.04, so the net move is 0.06 - 0.08 = -0.02: up to the wall
        // and back.
        step = step - dir * (2.0f * (length - hit->Distance));
    }
    const Vec2 target = Position() + step;
    if (body_ != nullptr) {
        body_->MovePosition(target);
    } else {
        SetPosition(target);
    }
}

void Dagger::OnTriggerEnterPlayer(IBall& ball) { ball.Die(); }

void Dagger::WriteState(StateFields& fields) const {
    fields.Float("speed", speed);
}

}  // namespace qv
