#include "tiles/cannon_ball_child.h"

#include <array>

#include "ball/iportal_exit.h"
#include "core/base_block.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "tiles/cannon.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void CannonBallChild::OnCreated() {
    BaseChildObject::OnCreated();
    sprite = SpriteSlots::Find(Object(), "sprite");
}

void CannonBallChild::Set(Vec2i direction, float value, Color c) {
    Object().SetLocalRotation(0.0f);
    SetLocalDirection(direction);
    speed = value;
    color = c;
    if (sprite != nullptr) SpriteSlots::SetColor(*sprite, c == Color::Red ? Cannon::Red : Cannon::Blue);
}

void CannonBallChild::OnLateFixedUpdate(float deltaTime) {
    RecordRigidbody();
    const Vec2 v = Direction().ToFloat() * speed;
    const Vec2 target = Position() + v * deltaTime;
    if (body_ != nullptr) {
        body_->MovePosition(target);
    } else {
        SetPosition(target);
    }
    preVelocity_ = v;
    if (GameMap::IsOutside(Ctx(), *this)) Destroy();
}

void CannonBallChild::OnTriggerEnterPlayer(IBall& ball) { ball.Die(); }

void CannonBallChild::OnTriggerEnter(Collider& other) {
    if (!Object().ActiveInHierarchy()) return;
    const int layer = other.Layer();
    if (layer == LayerMask::TransparentStarSwitch || layer == LayerMask::Whitehole || layer == LayerMask::Blackhole) return;
    BaseObject* obj = TilePhysics::OwnerOf(other);
    if (layer == LayerMask::Portal && obj != nullptr) {
        // A portal it flies into carries it; one whose mouth it leaves by (a
        // cannon firing through a portal starts on the partner's mouth) lets it go.
        // The way in is the remembered velocity: the portal that carries it may
        // already have turned its direction when this entry is reported.
        const Vec2 flown = preVelocity_.SqrLength() > 0.0f ? preVelocity_.Normalized() : Direction().ToFloat();
        if (IsPortalAndFaceToFace(obj, VectorExtensions::RoundToInt(flown)) || obj->Direction() == Direction()) return;
    }
    // The ball dies, and its solid collider spends the shot below.
    if (layer == LayerMask::Player && obj != nullptr && obj->AsBall() != nullptr) obj->AsBall()->Die();
    if (color == Color::Blue) {
        if (auto* block = dynamic_cast<BaseBlock*>(obj); block != nullptr && block->IsDestructible()) block->Destroy();
    }
    if (!other.IsTrigger() || layer == LayerMask::Trap || layer == LayerMask::Normal) Destroy();
}

void CannonBallChild::OnPortal(BaseObject& portal) {
    auto* exitOf = dynamic_cast<IPortalExit*>(&portal);
    BaseObject* exit = exitOf != nullptr ? exitOf->WayOut() : nullptr;
    if (exit == nullptr) return;
    Object().SetLocalRotation(0.0f);
    SetLocalDirection(exit->Direction());
    // A ball set down overlapping the exit portal itself is spent.
    PhysicsWorld* world = TilePhysics::WorldOf(Object());
    auto* box = dynamic_cast<BoxCollider*>(collider_);
    if (world == nullptr || box == nullptr) return;
    std::array<Collider*, 8> hits{};
    const size_t n = world->OverlapBox(Position(), box->Size(), 0.0f, 1u << LayerMask::Portal, hits, true);
    for (size_t i = 0; i < n && i < hits.size(); ++i) {
        if (TilePhysics::OwnerOf(*hits[i]) == exit) {
            Destroy();
            return;
        }
    }
}

void CannonBallChild::OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) {
    const Vec2 v = Velocity();
    const Vec2 along = v.SqrLength() > 0.0f ? v.Normalized() * overlappedValue : Vec2{};
    SetPositionForce(whiteholePosition + along);
}

void CannonBallChild::Destroy() {
    if (!Object().ActiveInHierarchy()) return;
    Release();
}

void CannonBallChild::WriteState(StateFields& fields) const {
    fields.Text("color", color == Color::Blue ? "Blue" : "Red");
    fields.Float("speed", speed);
}

}  // namespace qv
