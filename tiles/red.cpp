/*
 * Moves a block back and forth along its direction, one cast per physics step, and deactivates it
 * when something deadly meets it. OnFixedUpdate looks ahead, reflects the overshoot at an
 * obstacle, reports cell changes to the simulator and then decides about spikes and red-bounce
 * blocks. The collision and trigger handlers cover the other causes of death, and all of them end
 * in Die. Since Die only deactivates the object, the step and the ball contact check first that it
 * is still active.
 */
#include "tiles/red.h"

#include <array>
#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "fx/audio.h"
#include "tiles/blink.h"
#include "tiles/cannon_ball_child.h"
#include "tiles/dagger.h"
#include "tiles/laser_child.h"
#include "tiles/wall_dagger.h"
#include "tiles/spike.h"
#include "tiles/tile_physics.h"

namespace qv {

namespace {

// A red blink block the red block drives into (and dies in) rather than turns at.
bool IsRedBlink(const Collider& collider) {
    if (collider.Layer() != LayerMask::Blink) return false;
    auto* blink = dynamic_cast<Blink*>(TilePhysics::OwnerOf(collider));
    return blink != nullptr && blink->BlinkColor() == Blink::Color::Red;
}

std::optional<RaycastHit> CastAhead(PhysicsWorld& world, Vec2 origin, Vec2 dir, float length) {
    auto hit = TilePhysics::CastStraight(world, origin, dir, length, LayerMask::ForElevator());
    // Reporting no hit keeps the block moving forward, so it reaches the blink block and the
    // contact can destroy it.
    if (hit && IsRedBlink(*hit->HitCollider)) return std::nullopt;
    return hit;
}

}  // namespace

void Red::OnStart() {
    BaseBlock::OnStart();
    // Taking the starting cell here keeps the first step from reporting a move that never
    // happened.
    preTilePosition = TilePosition();
    speed = GetProperty(Property::Speed);
}

void Red::Die() { Object().SetActive(false); }

void Red::OnFixedUpdate(float deltaTime) {
    BaseBlock::OnFixedUpdate(deltaTime);
    PhysicsWorld* world = TilePhysics::WorldOf(Object());
    if (world == nullptr || !Object().ActiveInHierarchy()) return;
    const Vec2 p = Position();
    const Vec2 dir = Direction().ToFloat().Normalized();
    const Vec2 step = dir * (speed * deltaTime);
    const float length = step.Length();
    bool facing = false;
    Vec2 target = p + step;
    // The cast starts at the front face, half a cell from the centre, so the hit distance is the
    // free way left in this step.
    if (const auto hit = CastAhead(*world, p + dir * 0.5f, dir, length)) {
        BaseObject* owner = TilePhysics::OwnerOf(*hit->HitCollider);
        if (owner != nullptr && owner->Object().CompareTag("Spike")) {
            // This has to be asked before the direction is reversed below. The result is only used
            // at the end of the step.
            if (auto* spike = dynamic_cast<Spike*>(owner)) facing = spike->IsFaceToFace(Direction());
        }
        const float over = length - hit->Distance;
        SetLocalDirection(-LocalDirection());
        // With a step of 0.06 and a wall 0.02 away, over is 0.04. The block would go 0.02 forward
        // and 0.04 back, so the net step is 0.06 - 0.08 = -0.02.
        const Vec2 newStep = step - dir * (2.0f * over);
        const Vec2 newDir = Direction().ToFloat().Normalized();
        // The way back is checked from the opposite face, so a block without room on either side
        // does not push into its neighbour.
        if (CastAhead(*world, p + newDir * 0.5f, newDir, newStep.Length())) {
            SetLocalDirection(-LocalDirection());  // squeezed: turns back again and stays
            target = p;
        } else {
            target = p + newStep;
        }
    }
    if (target != p) {
        if (body_ != nullptr) {
            body_->MovePosition(target);
        } else {
            SetPosition(target);
        }
    }
    // The simulator is told only when the cell changes, with the old cell first; preTilePosition
    // must be updated after that call.
    if (TilePosition() != preTilePosition) {
        if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->OnMovedTile(this, preTilePosition, TilePosition());
        preTilePosition = TilePosition();
    }
    std::array<Collider*, 4> overlaps{};
    // The circle is centred on p, the position before this step's move.
    const bool touchesRedBounce = world->OverlapCircle(p, 0.5f, 1u << LayerMask::RedBounce, overlaps) > 0;
    if (facing || touchesRedBounce) Die();
}

bool Red::IsDeadlyContact(const Collider& other) const {
    if (other.HasObject() && other.Object().CompareTag("AsteroidChild")) return true;
    // Resting contacts keep a skin between the boxes, so the overlap test of
    // the step may miss a red-bounce block that landed on it: touching counts.
    if (other.Layer() == LayerMask::RedBounce) return true;
    // A red blink block counts only while its collider is enabled.
    if (IsRedBlink(other)) return other.Enabled();
    if (auto* beam = dynamic_cast<LaserChild*>(TilePhysics::OwnerOf(other))) return beam->IsRed();
    return false;
}

void Red::OnCollisionEnter(const Collision& collision) {
    BaseBlock::OnCollisionEnter(collision);
    if (collision.OtherCollider != nullptr && IsDeadlyContact(*collision.OtherCollider)) Die();
}

void Red::OnTriggerEnter(Collider& other) {
    BaseBlock::OnTriggerEnter(other);
    // Cannon balls and daggers run into it as triggers.
    BaseObject* owner = TilePhysics::OwnerOf(other);
    if (dynamic_cast<CannonBallChild*>(owner) != nullptr || dynamic_cast<Dagger*>(owner) != nullptr ||
        dynamic_cast<WallDagger*>(owner) != nullptr) {
        Die();
    }
}

void Red::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 /*normal*/) {
    // Once the block is destroyed, a further contact must neither kill the ball nor bounce it
    // again.
    if (!Object().ActiveInHierarchy()) return;
    if (direction == CollisionDirection::Top) {
        Die();
        Audio::Collision(Ctx());
        ball.Jump(1.0f);
    } else {
        ball.Die();
    }
}

void Red::WriteState(StateFields& fields) const {
    fields.Float("speed", speed);
    fields.Point("velocity", Velocity());
}

}  // namespace qv
