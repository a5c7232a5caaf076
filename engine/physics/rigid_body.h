#pragma once
// A body in the physics world: static, kinematic or dynamic. It carries the
// colliders of its object and of descendants that have no body of their own.
//
// The body exists while the component is enabled and its object active; it is
// created at the object's current transform. Moving the object (or calling
// SetPosition) teleports the body: no sweep, velocity kept, contacts re-checked
// by the next step. After each step the world writes dynamic and kinematic
// poses back to the objects.
//
// Angles are degrees, counter-clockwise; angular velocity is degrees/second.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

class b2Body;

namespace qv {

class Collider;
class PhysicsWorld;

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

class RigidBody : public Cloneable<RigidBody> {
public:
    explicit RigidBody(BodyType type = BodyType::Dynamic);
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    Vec2 Velocity() const;
    // Ignored by static bodies.
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A frozen axis holds its coordinate exactly: the velocity along it is
    // zeroed before each step and the position restored after it. Teleports
    // set the held coordinate.
    bool FreezeX() const { return freezeX_; }
    void SetFreezeX(bool freeze);
    bool FreezeY() const { return freezeY_; }
    void SetFreezeY(bool freeze);
    // Continuous collision against dynamic bodies too.
    bool Bullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // The body's position (the object's while there is no body).
    Vec2 Position() const;
    // Teleport: body and object move at once, no sweep, velocity kept.
    void SetPosition(Vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    // A kinematic body travels to `target` during the next step (velocity =
    // delta / dt for that step, then zero) and ends exactly on it. Box2D caps
    // one step's travel at 2 units; a longer move stops short. Other body
    // types teleport.
    void MovePosition(Vec2 target);

    float Mass() const;
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);
    bool IsAwake() const;
    void WakeUp();

    // The body is in a world (enabled, object active, world present).
    bool HasBody() const { return body_ != nullptr; }
    PhysicsWorld* World() const { return world_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnSerialRenewed(uint64_t previous) override;
    void OnDestroyed() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void CreateBody();
    void DestroyBody();
    void Leave();
    // Around b2World::Step: pending move and frozen axes, then poses back.
    void BeforeStep(float dt);
    void AfterStep();
    void WriteBack();
    void TeleportBody(Vec2 position, float radians);
    void HoldCurrentPosition();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> attached_;  // colliders whose fixtures are on body_

    BodyType type_;
    Vec2 velocity_;  // kept while there is no body
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool bullet_ = false;

    Vec2 held_;  // coordinates held by frozen axes
    std::optional<Vec2> moveTarget_;
    bool moving_ = false;  // a move is being carried out by the running step
    bool moveWithinCap_ = false;
    // Set while the body itself moves its object, so the transform change is
    // not taken for a teleport.
    bool syncing_ = false;
    Vec2 syncedPosition_;
    float syncedRadians_ = 0.0f;
    float syncedDegrees_ = 0.0f;
};

}  // namespace qv
