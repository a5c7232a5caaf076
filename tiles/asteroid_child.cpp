/*
 * Decides from physics contacts whether a rock breaks or travels on through a portal. A portal
 * passage stores the exit, which the collision handler then spares until the late update forgets
 * it. Breaking returns the rock to its pool, so OnObtain must undo what the last flight left:
 * collider, motion, portal memory and alpha.
 */
#include "tiles/asteroid_child.h"

#include "ball/iportal_exit.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void AsteroidChild::OnCreated() {
    BaseChildObject::OnCreated();
    spriteRenderer = SpriteSlots::Find(Object(), "spriteRenderer");
}

void AsteroidChild::OnObtain() {
    BaseChildObject::OnObtain();
    if (collider_ != nullptr) collider_->SetEnabled(true);
    SetVelocity(Vec2{});
    SetGravityScale(1.0f);
    portalForUnityCollisionBug = nullptr;
    portalForUnityCollisionBugCounter = 0;
    if (spriteRenderer != nullptr) SpriteSlots::SetAlpha(*spriteRenderer, 1.0f);
}

void AsteroidChild::OnCollisionEnter(const Collision& collision) {
    const Vec2 v = PreVelocity();
    // Uses the velocity from before the contact, rounded per axis: (3, -1) normalises to about
    // (0.95, -0.32) and gives (1, 0). A zero velocity is not normalised and gives no direction.
    const Vec2i dir = v.SqrLength() > 0.0f ? VectorExtensions::RoundToInt(v.Normalized()) : Vec2i{};
    BaseObject* other = collision.OtherCollider != nullptr ? TilePhysics::OwnerOf(*collision.OtherCollider) : nullptr;
    if (other != nullptr && (IsPortalAndFaceToFace(other, dir) || other == portalForUnityCollisionBug)) return;
    Destroy();
    BaseChildObject::OnCollisionEnter(collision);
}

void AsteroidChild::OnCollisionEnterPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) { ball.Die(); }

void AsteroidChild::OnTriggerEnter(Collider& other) {
    BaseChildObject::OnTriggerEnter(other);
    // The base handler runs first; if the rock is inactive after it, the layer test is skipped.
    if (!Object().ActiveInHierarchy()) return;
    const int layer = other.Layer();
    if (layer == LayerMask::Trap || layer == LayerMask::Normal) Destroy();
}

void AsteroidChild::OnPortal(BaseObject& portal) {
    BaseChildObject::OnPortal(portal);
    auto* exit = dynamic_cast<IPortalExit*>(&portal);
    portalForUnityCollisionBug = exit != nullptr ? exit->WayOut() : nullptr;
    portalForUnityCollisionBugCounter = 1;
}

void AsteroidChild::OnLateFixedUpdate(float /*deltaTime*/) {
    if (portalForUnityCollisionBug != nullptr) {
        // Starting from 1, the first late update reads 1 and keeps the portal, the second reads 0
        // and clears it.
        const int32_t k = portalForUnityCollisionBugCounter;
        --portalForUnityCollisionBugCounter;
        if (k <= 0) portalForUnityCollisionBug = nullptr;
    }
    RecordRigidbody();
    if (GameMap::IsOutside(Ctx(), *this)) Destroy();
}

void AsteroidChild::OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) {
    const Vec2 v = Velocity();
    // Comes out past the white hole's centre along its flight: falling straight down with an
    // overlap of 0.4, it lands 0.4 below. A resting rock lands on the centre.
    SetPositionForce(whiteholePosition + (v.SqrLength() > 0.0f ? v.Normalized() * overlappedValue : Vec2{}));
}

void AsteroidChild::Destroy() {
    // An inactive rock neither plays the effect nor is released again.
    if (!Object().ActiveInHierarchy()) return;
    Effect::Asteroid(Ctx(), Position());
    Release();
}

void AsteroidChild::WriteState(StateFields& fields) const {
    fields.Point("velocity", Velocity());
}

}  // namespace qv
