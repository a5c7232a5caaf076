/*
 * Keeps a scene object and its Box2D body in step, in both directions. Creation registers the
 * component with the scene's physics world, enabling builds the native body from the object's
 * transform and the stored settings, and disabling saves the velocities and destroys it. Around a
 * world step, BeforeStep turns a pending move and the frozen axes into velocities, and AfterStep
 * corrects the result and copies the pose to the object. The synced pose and the syncing_ flag
 * tell the body's own writes from outside transform changes, which teleport the body.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace qv {

namespace {

// Dynamic leaves the switch and shares the final return, so a value outside the enum also gives a
// dynamic body.
b2BodyType BodyTypeToB2(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

RigidBody::RigidBody(BodyType type) : type_(type) { ListenToTransform(); }

// Copies the settings but leaves world_, body_, attached_ and any pending move at their defaults,
// so the copy starts without a body and must get its own through OnCreated and OnEnabled.
RigidBody::RigidBody(const RigidBody& other)
    : Cloneable<RigidBody>(other),
      type_(other.type_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      gravityScale_(other.gravityScale_),
      freezeRotation_(other.freezeRotation_),
      freezeX_(other.freezeX_),
      freezeY_(other.freezeY_),
      bullet_(other.bullet_) {}

RigidBody::~RigidBody() { Leave(); }

void RigidBody::OnCreated() {
    Scene* scene = Object().GetScene();
    if (scene == nullptr || scene->Physics() == nullptr || world_ != nullptr) return;
    world_ = scene->Physics();
    world_->RegisterBody(*this);
}

void RigidBody::OnEnabled() {
    if (world_ == nullptr) return;
    // The body has to exist before the colliders are asked to sync, or they would find nothing
    // here to attach to.
    CreateBody();
    // Colliders below that have no nearer body move onto this one with the next sync.
    std::vector<Collider*> colliders;
    Object().GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) c->RequestSync();
}

void RigidBody::OnDisabled() { DestroyBody(); }

void RigidBody::OnSerialRenewed(uint64_t previous) {
    if (world_ != nullptr) world_->RenumberBody(*this, previous);
}

void RigidBody::OnDestroyed() { Leave(); }

void RigidBody::Leave() {
    // DestroyBody still needs world_, so the pointer is cleared last. OnDestroyed and the
    // destructor may both get here; the second call finds both pointers null and does nothing.
    DestroyBody();
    if (world_ != nullptr) world_->UnregisterBody(*this);
    world_ = nullptr;
}

void RigidBody::CreateBody() {
    if (body_ != nullptr || world_ == nullptr) return;
    const SceneObject& o = Object();
    b2BodyDef def;
    def.type = BodyTypeToB2(type_);
    // Recording the starting pose as already synced means the first WriteBack touches the object
    // only if the step really moved or turned the body.
    syncedPosition_ = o.Position().XY();
    syncedDegrees_ = o.Rotation();
    syncedRadians_ = syncedDegrees_ * kDegreesToRadians;
    def.position = qv::ToB2(syncedPosition_);
    def.angle = syncedRadians_;
    def.linearVelocity = qv::ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegreesToRadians;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = bullet_;
    // Lets code that holds just the b2Body get back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->Native().CreateBody(&def);
    HoldCurrentPosition();
}

void RigidBody::DestroyBody() {
    if (body_ == nullptr) return;
    // The colliders lose their fixtures first (ending their contacts) and look
    // for another body at the next sync.
    const std::vector<Collider*> riding = attached_;
    // Iterates over the copy, so changes to attached_ while fixtures are dropped cannot invalidate
    // the loop.
    for (Collider* c : riding) {
        c->DestroyFixture();
        c->RequestSync();
    }
    // Read while the native body still exists: Velocity() falls back to these values, and the next
    // CreateBody starts from them.
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadiansToDegrees;
    b2Body* body = body_;
    // Cleared before the native call, so HasBody() is already false while Box2D tears the body
    // down. A pending move is dropped with it.
    body_ = nullptr;
    moveTarget_.reset();
    world_->Native().DestroyBody(body);
}

void RigidBody::SetType(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (body_ != nullptr) {
        // Which pairs the kinematic pass looks at depends on the body types.
        world_->NoteBodyFixtures(body_);
        body_->SetType(BodyTypeToB2(type));
        world_->NoteBodyFixtures(body_);
        HoldCurrentPosition();
    }
}

Vec2 RigidBody::Velocity() const { return body_ != nullptr ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vec2 velocity) {
    if (type_ == BodyType::Static) return;
    velocity_ = velocity;
    if (body_ != nullptr) body_->SetLinearVelocity(qv::ToB2(velocity));
}

float RigidBody::AngularVelocity() const {
    return body_ != nullptr ? body_->GetAngularVelocity() * kRadiansToDegrees : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    if (type_ == BodyType::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * kDegreesToRadians);
}

void RigidBody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_ != nullptr) body_->SetGravityScale(scale);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_ != nullptr) body_->SetFixedRotation(freeze);
}

void RigidBody::SetFreezeX(bool freeze) {
    // The coordinate is captured only when the axis goes from free to frozen; freezing it again
    // does not shift the held value.
    if (freeze && !freezeX_) held_.x = Position().x;
    freezeX_ = freeze;
}

void RigidBody::SetFreezeY(bool freeze) {
    if (freeze && !freezeY_) held_.y = Position().y;
    freezeY_ = freeze;
}

void RigidBody::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_ != nullptr) body_->SetBullet(bullet);
}

Vec2 RigidBody::Position() const {
    if (body_ != nullptr) return FromB2(body_->GetPosition());
    return HasObject() ? Object().Position().XY() : Vec2{};
}

void RigidBody::SetPosition(Vec2 position) {
    if (body_ != nullptr) TeleportBody(position, body_->GetAngle());
    // The body is already in place, so the flag makes OnTransformChanged ignore this change
    // instead of teleporting a second time.
    syncing_ = true;
    Object().SetPosition(position);
    syncing_ = false;
    syncedPosition_ = position;
    if (body_ == nullptr) return;
    HoldCurrentPosition();
}

float RigidBody::Rotation() const {
    if (body_ == nullptr) return HasObject() ? Object().Rotation() : 0.0f;
    const float radians = body_->GetAngle();
    // While the body still has the last synced angle, the stored degrees are returned as they were
    // given. Converting 90 to radians and back could come out slightly off.
    return radians == syncedRadians_ ? syncedDegrees_ : radians * kRadiansToDegrees;
}

void RigidBody::SetRotation(float degrees) {
    const float radians = degrees * kDegreesToRadians;
    if (body_ != nullptr) TeleportBody(FromB2(body_->GetPosition()), radians);
    syncing_ = true;
    Object().SetRotation(degrees);
    syncing_ = false;
    syncedRadians_ = radians;
    syncedDegrees_ = degrees;
}

void RigidBody::MovePosition(Vec2 target) {
    if (type_ == BodyType::Kinematic && body_ != nullptr) {
        // Only stored here; BeforeStep turns it into a velocity. A second call before that step
        // replaces the target.
        moveTarget_ = target;
    } else {
        SetPosition(target);
    }
}

float RigidBody::Mass() const { return body_ != nullptr ? body_->GetMass() : 0.0f; }

void RigidBody::AddForce(Vec2 force) {
    // The true argument wakes a sleeping body, which would otherwise ignore the force.
    if (body_ != nullptr) body_->ApplyForceToCenter(qv::ToB2(force), true);
}

void RigidBody::AddImpulse(Vec2 impulse) {
    if (body_ != nullptr) body_->ApplyLinearImpulseToCenter(qv::ToB2(impulse), true);
}

bool RigidBody::IsAwake() const { return body_ != nullptr && body_->IsAwake(); }

void RigidBody::WakeUp() {
    if (body_ != nullptr) body_->SetAwake(true);
}

void RigidBody::OnTransformChanged() {
    if (body_ == nullptr || syncing_) return;
    const SceneObject& o = Object();
    const Vec2 position = o.Position().XY();
    const float degrees = o.Rotation();
    // Keep the body's own angle when the object's rotation did not change, so
    // that a position-only teleport does not round the angle.
    float radians = body_->GetAngle();
    if (degrees != syncedDegrees_) {
        radians = degrees * kDegreesToRadians;
        syncedDegrees_ = degrees;
        syncedRadians_ = radians;
    }
    TeleportBody(position, radians);
    syncedPosition_ = position;
    HoldCurrentPosition();
}

// Needs a live body. That implies a world too, since CreateBody requires world_ and Leave destroys
// the body before clearing it.
void RigidBody::TeleportBody(Vec2 position, float radians) {
    world_->MoveBody(body_, qv::ToB2(position), radians, Serial());
}

void RigidBody::HoldCurrentPosition() { held_ = Position(); }

void RigidBody::BeforeStep(float dt) {
    if (body_ == nullptr || type_ == BodyType::Static) return;
    b2Vec2 v = body_->GetLinearVelocity();
    if (moveTarget_) {
        // An explicit move overrides frozen axes.
        const Vec2 delta = *moveTarget_ - FromB2(body_->GetPosition());
        // A body at x = 1 with target 1.5 and dt = 0.02 gets 0.5 / 0.02 = 25 units per second. A
        // dt of zero gives zero velocity instead of a division by zero.
        v = dt > 0.0f ? qv::ToB2(delta / dt) : b2Vec2(0.0f, 0.0f);
        moving_ = true;
        // Compares squares to avoid a root: with Box2D's cap of 2 units, a move of 1.5 gives 2.25
        // against 4 and fits, while a move of 3 gives 9 and does not.
        moveWithinCap_ = delta.SqrLength() <= b2_maxTranslationSquared;
    } else {
        if (freezeX_) v.x = 0.0f;
        if (freezeY_) v.y = 0.0f;
    }
    if (v != body_->GetLinearVelocity()) body_->SetLinearVelocity(v);
}

void RigidBody::AfterStep() {
    if (body_ == nullptr || type_ == BodyType::Static) return;
    b2Vec2 position = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    // Tests moving_ and not moveTarget_, so a target first set after BeforeStep waits for the next
    // step.
    if (moving_) {
        moving_ = false;
        v.SetZero();
        // Box2D caps one step's travel; within the cap the body lands on the
        // target exactly instead of within rounding of it.
        if (moveWithinCap_) position = qv::ToB2(*moveTarget_);
        moveTarget_.reset();
        // Frozen axes hold the place where the move ended, or the next step would pull the body
        // back to the old coordinate.
        held_ = FromB2(position);
    } else {
        // Contacts can still push a body along a frozen axis during the step. If x is held at 2
        // and the solver leaves it at 2.03, it returns to 2 and loses its x velocity.
        if (freezeX_) {
            v.x = 0.0f;
            position.x = held_.x;
        }
        if (freezeY_) {
            v.y = 0.0f;
            position.y = held_.y;
        }
    }
    if (v != body_->GetLinearVelocity()) body_->SetLinearVelocity(v);
    if (position != body_->GetPosition()) world_->MoveBody(body_, position, body_->GetAngle(), Serial());
    // Comes last so that the object receives the corrected position, not the solver's raw one.
    WriteBack();
}

void RigidBody::WriteBack() {
    const Vec2 position = FromB2(body_->GetPosition());
    const float radians = body_->GetAngle();
    // The comparisons are exact on purpose of the synced values: a body that did not move matches
    // them bit for bit, and its object is left alone.
    const bool moved = position != syncedPosition_;
    const bool turned = radians != syncedRadians_;
    if (!moved && !turned) return;
    SceneObject& o = Object();
    // Covers both setters below, since either one can report a transform change that would
    // otherwise teleport the body in the middle of its own update.
    syncing_ = true;
    if (turned) {
        syncedRadians_ = radians;
        syncedDegrees_ = radians * kRadiansToDegrees;
        o.SetRotation(syncedDegrees_);
    }
    if (moved) o.SetPosition(position);
    syncing_ = false;
    syncedPosition_ = position;
}

}  // namespace qv
