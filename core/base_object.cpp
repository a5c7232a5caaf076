/*
 * Links a scene object to its physics body, to the ball hooks and to the simulator. New solid
 * contacts go to CollisionManager, while lasting contacts and triggers call the hooks directly.
 * Positions and velocities come from the body when there is one, otherwise from the scene object
 * or as zero. OnCreated must run first, because it caches the body and collider that the other
 * methods test for null.
 */
#include "core/base_object.h"

#include <cmath>

#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace qv {

PlayContext& BaseObject::Ctx() const { return PlayContext::Of(Object()); }

namespace {

bool IsBallTag(const SceneObject& o) { return o.CompareTag("Player") || o.CompareTag("ShadowPlayer"); }

IBall* BallOf(Collider& other) {
    auto* obj = other.Object().GetComponent<BaseObject>();
    return obj != nullptr ? obj->AsBall() : nullptr;
}

}  // namespace

// Every object hears of its transform changes: the simulator's fixed walk
// records a tile's position only after it moved.
BaseObject::BaseObject() { ListenToTransform(); }

// Body, collider, walk slot, recorded motion and cancellation source are left out: they belong to
// one instance. The clone gets its own body and collider in OnCreated.
BaseObject::BaseObject(const BaseObject& other)
    : Cloneable<BaseObject>(other),
      IPoolItem(other),
      localDirection_(other.localDirection_),
      originDirection_(other.originDirection_),
      originAngleZ_(other.originAngleZ_),
      collisionPriority_(other.collisionPriority_),
      stepHooks_(other.stepHooks_) {}

BaseObject::~BaseObject() = default;

void BaseObject::OnCreated() {
    body_ = Object().GetComponent<RigidBody>();
    collider_ = Object().GetComponent<Collider>();
    hearsTransform_ = true;
    directionKnown_ = false;
}

void BaseObject::OnTransformChanged() {
    directionKnown_ = false;
    // An object outside the simulator's tile list stops here, after its cached direction has been
    // dropped.
    if (walkSlot_ == NoWalkSlot) return;
    const PlayContext* ctx = PlayContext::Find(Object());
    if (GameMapSimulator* sim = ctx != nullptr ? GameMap::CurrentSimulator(*ctx) : nullptr) {
        sim->OnTileMoved(*this, walkSlot_);
    }
}

void BaseObject::OnCollisionEnter(const Collision& collision) {
    if (collision.OtherObject == nullptr || !IsBallTag(*collision.OtherObject)) return;
    if (IBall* ball = BallOf(*collision.OtherCollider)) CollisionManager::AddCollision(Ctx(), *ball, *this, &collision);
}

void BaseObject::OnCollisionStay(const Collision& collision) {
    if (collision.OtherObject == nullptr || !IsBallTag(*collision.OtherObject)) return;
    if (IBall* ball = BallOf(*collision.OtherCollider)) {
        OnCollisionStayPlayer(*ball, CollisionManager::GetDirection(collision), collision.Normal);
    }
}

void BaseObject::OnTriggerEnter(Collider& other) {
    auto* obj = other.Object().GetComponent<BaseObject>();
    // No tag is tested here, unlike in the other contact hooks: AsBall alone decides. The other
    // hook may receive null, when the collider's object has no BaseObject.
    if (IBall* ball = obj != nullptr ? obj->AsBall() : nullptr) {
        OnTriggerEnterPlayer(*ball);
    } else {
        OnTriggerEnterOther(obj);
    }
}

void BaseObject::OnTriggerStay(Collider& other) {
    if (!IsBallTag(other.Object())) return;
    if (IBall* ball = BallOf(other)) OnTriggerStayPlayer(*ball);
}

Vec2 BaseObject::Position() const {
    if (body_ != nullptr) return body_->Position();
    return Object().Position().XY();
}

void BaseObject::SetPosition(Vec2 position) {
    if (body_ != nullptr) {
        body_->SetPosition(position);
    } else {
        // Without a body this sets z to 0, whereas SetPositionForce keeps the current z.
        Object().SetPosition(Vec3{position, 0.0f});
    }
}

void BaseObject::SetVelocity(Vec2 velocity) {
    if (body_ != nullptr && body_->Type() != BodyType::Static) body_->SetVelocity(velocity);
}

Vec2 BaseObject::Velocity() const { return body_ != nullptr ? body_->Velocity() : Vec2{}; }

void BaseObject::SetPositionForce(Vec2 position) {
    if (body_ != nullptr) body_->SetPosition(position);
    Object().SetPosition(Vec3{position, Object().Position().z});
}

Vec2i BaseObject::WorkOutDirection() const {
    // Rounding removes the tiny residue a quarter turn leaves, so directions can be compared as
    // whole numbers.
    const Vec2i d = VectorExtensions::RoundToInt(Object().TransformDirection(localDirection_.ToFloat()));
    // Transform changes reach only created components of objects in a scene.
    if (hearsTransform_ && Object().GetScene() != nullptr) {
        direction_ = d;
        directionKnown_ = true;
    }
    return d;
}

void BaseObject::Rotate(float value) {
    Object().SetLocalRotation(WrapAngleKeepSign(Object().LocalRotation() + value));
    OnRotate(value);
}

float BaseObject::GravityScale() const { return body_ != nullptr ? body_->GravityScale() : 0.0f; }

void BaseObject::SetGravityScale(float scale) {
    if (body_ != nullptr) body_->SetGravityScale(scale);
}

void BaseObject::CheckMaxVelocity() {
    if (body_ == nullptr) return;
    Vec2 v = body_->Velocity();
    // Only the vertical part is limited, with its sign kept: -42 becomes -30 and x stays as it
    // was.
    if (std::fabs(v.y) > MAX_VELOCITY_Y) {
        v.y = v.y > 0.0f ? MAX_VELOCITY_Y : -MAX_VELOCITY_Y;
        body_->SetVelocity(v);
    }
}

void BaseObject::RecordRigidbody() {
    // The baseline for Position() - PrePosition(), which BaseBlock uses to tell whether it moved
    // into a held ball.
    prePosition_ = Position();
    preVelocity_ = body_ != nullptr ? body_->Velocity() : Vec2{};
}

CancellationSource& BaseObject::TaskToken() {
    if (!cts_) cts_.emplace();
    return *cts_;
}

void BaseObject::StopTask() {
    if (!cts_) return;
    cts_->Cancel();
    cts_->Dispose();
    // Dropping the source makes the next TaskToken call create a fresh, uncancelled one.
    // References from earlier TaskToken calls end here.
    cts_.reset();
}

void BaseObject::Release() {
    // Runs before the pool gets the object, so a child has left its owner's list by the time it
    // can be handed out again.
    OnRelease();
    Objects::Release(Ctx(), this);
}

bool BaseObject::IsPortalAndFaceToFace(BaseObject* obj, Vec2i dir) {
    if (obj == nullptr || obj->Object().Layer() != LayerMask::Portal || !obj->Object().CompareTag("Portal")) return false;
    // Opposite directions cancel out: moving (1,0) towards a portal facing (-1,0) sums to zero and
    // matches, while one facing (1,0) gives (2,0) and does not.
    const Vec2i sum = obj->Direction() + dir;
    return sum.ToFloat().SqrLength() < 1e-10f;
}

bool BaseObject::IsInBottom(const BaseObject& baseObject, const BaseObject& bottomObject) {
    // With size 1 at y = 3 the limit is 2.5, so an object at y = 2 counts as below and one at 2.5
    // does not.
    return bottomObject.Position().y < baseObject.Position().y - baseObject.Size() * 0.5f;
}

}  // namespace qv
