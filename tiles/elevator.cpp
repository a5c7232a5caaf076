/*
 * Moves a line of elevators as one body. At start each elevator collects the matching ones ahead
 * of it and marks them as followers, which leaves the rearmost as the only one whose fixed update
 * goes on. That leader casts a ray for every member, picks one common move, and places the whole
 * group from its own target. When its cell changes it reports the move to the simulator.
 */
#include "tiles/elevator.h"

#include <algorithm>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

namespace {

PhysicsWorld* WorldOf(const SceneObject& o) {
    Scene* scene = o.GetScene();
    return scene != nullptr ? scene->Physics() : nullptr;
}

// The first collider along the ray on the layers an elevator stops at;
// diagonal rays never report one (elevators face the four grid directions).
std::optional<RaycastHit> Cast(PhysicsWorld& world, Vec2 origin, Vec2 dir, float length) {
    if (dir.x != 0.0f && dir.y != 0.0f) return std::nullopt;
    return world.RayCastFirst(origin, dir, length, LayerMask::ForElevator(), false);
}

}  // namespace

void Elevator::OnCreated() {
    BaseBlock::OnCreated();
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

void Elevator::ShowArrow(bool visible) {
    if (arrowSprite != nullptr) SpriteSlots::SetAlpha(*arrowSprite, visible ? 1.0f : 0.0f);
}

void Elevator::OnReset() {
    BaseBlock::OnReset();
    disabledUpdate = false;
    isOn = true;
    // Must be set before CombineChildren runs, which compares it with the speed property of each
    // elevator ahead.
    speed = GetProperty(Property::Speed);
    ShowArrow(true);
    DetachChildren();
}

void Elevator::OnStart() {
    BaseBlock::OnStart();
    preTilePosition = TilePosition();
    ShowArrow(false);
    CombineChildren();
}

void Elevator::DetachChildren() {
    // Only this elevator's lists are emptied; a follower's disabledUpdate stays set until its own
    // OnReset.
    group.clear();
    memberLocalPositions.clear();
}

void Elevator::CombineChildren() {
    DetachChildren();
    group.push_back(this);
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    if (sim == nullptr) return;
    const Vec2i dir = Direction();
    const Vec2i cell = TilePosition();
    for (int i = 1; i <= sim->Size().x; ++i) {
        auto* next = dynamic_cast<Elevator*>(sim->Get(cell + dir * i));
        // The first gap, other tile, different facing or different speed ends the train, so
        // members are always adjacent.
        if (next == nullptr || next->Direction() != dir || next->GetProperty(Property::Speed) != speed) break;
        group.push_back(next);
    }
    for (size_t i = 1; i < group.size(); ++i) {
        // The start order does not matter. With A, B and C in a row facing right, A marks B and C,
        // and B marks C, so A alone stays unmarked.
        group[i]->disabledUpdate = true;
        // The leader has no entry here, so group[i] pairs with memberLocalPositions[i - 1].
        memberLocalPositions.push_back(VectorExtensions::RoundToInt(group[i]->Position() - Position()));
    }
}

void Elevator::OnFixedUpdate(float deltaTime) {
    BaseBlock::OnFixedUpdate(deltaTime);
    // The leader's isOn decides for the whole train, as followers return here before moving.
    if (disabledUpdate || !isOn) return;
    PhysicsWorld* world = WorldOf(Object());
    if (world == nullptr) return;
    const Vec2 dir = Direction().ToFloat().Normalized();
    const Vec2 step = dir * (speed * deltaTime);
    const float length = step.Length();
    float overshoot = 0.0f;
    bool bounced = false;
    bool blocked = false;
    for (Elevator* member : group) {
        const Vec2 p = member->Position();
        const auto hit = Cast(*world, p + dir * 0.5f, dir, length);
        if (!hit) continue;
        // The largest overshoot among the members counts, so the one nearest its wall sets the
        // move for all.
        overshoot = std::max(overshoot, length - hit->Distance);
        // Something already overlaps the member: turn back without moving.
        if (Cast(*world, p - dir * 0.5f, dir, 1.0f)) {
            // This second ray spans the member from its rear edge to its front edge.
            blocked = true;
            break;
        }
        bounced = true;
    }
    if (blocked) {
        SetLocalDirection(-LocalDirection());
    } else {
        // With a step of 0.06 and a hit at 0.01 the overshoot is 0.05, so the train moves 0.06 -
        // 0.10 = -0.04.
        const Vec2 target = Position() + step - dir * (2.0f * overshoot);
        if (body_ != nullptr) {
            body_->MovePosition(target);
        } else {
            SetPosition(target);
        }
        for (size_t i = 1; i < group.size(); ++i) {
            // Followers are placed from the leader's target and whole-cell offsets instead of
            // being stepped on their own, so the spacing cannot drift.
            const Vec2 at = target + memberLocalPositions[i - 1].ToFloat();
            if (RigidBody* b = group[i]->Body()) {
                b->MovePosition(at);
            } else {
                group[i]->SetPosition(at);
            }
        }
        // Turned only after the move, and once however many members hit something.
        if (bounced) SetLocalDirection(-LocalDirection());
    }
    if (TilePosition() != preTilePosition) {
        if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->OnMovedTile(this, preTilePosition, TilePosition());
        preTilePosition = TilePosition();
    }
}

void Elevator::OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    ball.SetNormalState();
    BaseBlock::OnCollisionStayPlayer(ball, direction, normal);
}

void Elevator::WriteState(StateFields& fields) const {
    fields.Bool("on", isOn);
    fields.Float("speed", speed);
    fields.Bool("leader", IsLeader());
    fields.Int("train", static_cast<int64_t>(group.size()));
}

}  // namespace qv
