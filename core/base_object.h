#pragma once
// Root of every simulated object: grid tiles, the ball and the short-lived
// objects that tiles spawn. A component on its scene object with an optional
// rigid body and collider, driven through the hooks below.
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "core/collision_direction.h"
#include "core/iball.h"
#include "core/state_fields.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ipool_item.h"
#include "engine/task/cancellation.h"

namespace qv {

class RigidBody;
class Collider;
class BaseTile;
class PlayContext;
struct Collision;

// The per-step hooks a kind overrides (one bit each), so the simulator can
// leave the others out of its walks.
enum StepHook : uint8_t {
    StepHookUpdate = 1u << 0,           // OnUpdate
    StepHookFixedUpdate = 1u << 1,      // OnFixedUpdate
    StepHookLateFixedUpdate = 1u << 2,  // OnLateFixedUpdate
    StepHookAll = 0x7,
};

class BaseObject : public Cloneable<BaseObject>, public IPoolItem {
public:
    static constexpr float MAX_VELOCITY_Y = 30.0f;

    // The hooks kind T declares itself or inherits from a class between it and
    // BaseObject (known at compile time from where T's hook names resolve).
    template <typename T>
    static constexpr uint8_t StepHooksOf() {
        uint8_t hooks = 0;
        if (!std::is_same_v<decltype(&T::OnUpdate), void (BaseObject::*)(float)>) hooks |= StepHookUpdate;
        if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (BaseObject::*)(float)>) hooks |= StepHookFixedUpdate;
        if (!std::is_same_v<decltype(&T::OnLateFixedUpdate), void (BaseObject::*)(float)>) {
            hooks |= StepHookLateFixedUpdate;
        }
        return hooks;
    }

    BaseObject();
    BaseObject(const BaseObject& other);
    ~BaseObject() override;

    // Engine lifecycle: caches the body and the collider.
    void OnCreated() override;
    // Tells the simulator that a tile of its walk moved (see GameMapSimulator::OnTileMoved).
    void OnTransformChanged() override;

    // The world of the session this object plays in (its scene's context).
    PlayContext& Ctx() const;

    // --- hooks (slot order) ---
    void OnObtain() override {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnFixedUpdate(float /*deltaTime*/) {}
    virtual void OnLateFixedUpdate(float /*deltaTime*/) {}
    // Solid contacts with the ball (tag "Player" or "ShadowPlayer"): a new
    // contact is queued for the contact classifier, a lasting one reaches
    // OnCollisionStayPlayer at once. Overriding kinds call these defaults.
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    // Trigger contacts with the ball go to the ball hooks, others to OnTriggerEnterOther.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    virtual void OnTriggerStayPlayer(IBall& /*ball*/) {}
    virtual void OnCollisionEnterPlayer(IBall& /*ball*/, CollisionDirection /*direction*/, Vec2 /*normal*/) {}
    virtual void OnTriggerEnterPlayer(IBall& /*ball*/) {}
    virtual void OnTriggerEnterOther(BaseObject* /*obj*/) {}
    virtual void OnCollisionStayPlayer(IBall& /*ball*/, CollisionDirection /*direction*/, Vec2 /*normal*/) {}
    virtual Vec2 Position() const;
    virtual void SetPosition(Vec2 position);
    virtual void SetVelocity(Vec2 velocity);
    virtual void SetColor(Color /*color*/) {}
    // One to three colours of 5-bit components (a classic palette entry).
    virtual void SetColor(std::span<const std::array<uint8_t, 3>> /*rgbs*/) {}
    virtual void SetFlip(bool /*h*/, bool /*v*/) {}
    virtual void OnFlip(bool /*h*/, bool /*v*/) {}
    virtual void OnRotate(float /*value*/) {}
    virtual void OnPortal(BaseObject& /*portal*/) {}
    virtual bool CanEnterPortal() const { return true; }
    virtual float Size() const { return 1.0f; }
    virtual void OnRelease() {}
    virtual int CollisionPriority() const { return collisionPriority_; }

    // The ball behind this object, if it is one.
    virtual IBall* AsBall() { return nullptr; }
    virtual BaseTile* AsTile() { return nullptr; }

    // Writes the kind's own behaviour state (on/off, phase, lengths, timers,
    // targets ...) for an observer of the session; what every object has
    // (cell, position, facing, collider, sprite) is read from outside.
    // Only reads the object.
    virtual void WriteState(StateFields& /*fields*/) const {}

    // --- non-virtual operations ---
    float X() const { return Position().x; }
    float Y() const { return Position().y; }
    void SetX(float x) { SetPosition({x, Position().y}); }
    void SetY(float y) { SetPosition({Position().x, y}); }
    Vec2 PrePosition() const { return prePosition_; }
    Vec2 PreVelocity() const { return preVelocity_; }
    // Moves the body (if any) and the object at once, with no events.
    void SetPositionForce(Vec2 position);
    // The world direction: the local direction turned and mirrored by the
    // object's world transform, rounded to the grid. Kept from one call to
    // the next while the object hears of its transform changes (created in a
    // scene): a change of its transform, an ancestor's or the local
    // direction works it out again.
    Vec2i Direction() const { return directionKnown_ ? direction_ : WorkOutDirection(); }
    Vec2i LocalDirection() const { return localDirection_; }
    void SetLocalDirection(Vec2i d) {
        localDirection_ = d;
        directionKnown_ = false;
    }
    // Adds `value` degrees to the rotation (modulo 360, sign kept), then OnRotate.
    void Rotate(float value);
    float GravityScale() const;
    void SetGravityScale(float scale);
    void CheckMaxVelocity();
    void RecordRigidbody();
    // The object's cancellation source, created on first use.
    CancellationSource& TaskToken();
    CancellationToken Token() { return TaskToken().Token(); }
    void StopTask();
    bool HasTask() const { return cts_.has_value(); }
    // OnRelease, then back to the pool.
    void Release();

    RigidBody* Body() const { return body_; }
    Collider* GetCollider() const { return collider_; }
    Vec2 Velocity() const;
    void SetCollisionPriority(int priority) { collisionPriority_ = priority; }
    int32_t OriginDirection() const { return originDirection_; }
    // The per-step hooks the simulator calls on this object (all of them
    // unless the kind table said otherwise); copied with the object.
    uint8_t StepHooks() const { return stepHooks_; }
    void SetStepHooks(uint8_t hooks) { stepHooks_ = hooks; }
    // The object's place in the simulator's tile list (set by the simulator).
    void SetWalkSlot(uint32_t slot) { walkSlot_ = slot; }
    int32_t OriginAngleZ() const { return originAngleZ_; }

    // Moving along `dir` runs straight into the open face of a portal.
    static bool IsPortalAndFaceToFace(BaseObject* obj, Vec2i dir);
    static bool IsInBottom(const BaseObject& baseObject, const BaseObject& bottomObject);

protected:
    RigidBody* body_ = nullptr;
    Collider* collider_ = nullptr;
    Vec2 prePosition_;
    Vec2 preVelocity_;
    Vec2i localDirection_{0, 1};
    int32_t originDirection_ = -1;
    int32_t originAngleZ_ = -1;
    int collisionPriority_ = 0;
    uint8_t stepHooks_ = StepHookAll;
    static constexpr uint32_t NoWalkSlot = 0xFFFFFFFFu;
    uint32_t walkSlot_ = NoWalkSlot;
    std::optional<CancellationSource> cts_;

private:
    Vec2i WorkOutDirection() const;
    // Direction() as last worked out; valid only while directionKnown_.
    mutable Vec2i direction_;
    mutable bool directionKnown_ = false;
    bool hearsTransform_ = false;  // created in a scene: every transform change reaches OnTransformChanged
};

}  // namespace qv
