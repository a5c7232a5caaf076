#pragma once
// The base of every collider component: a shape that is solid or a trigger,
// with friction and bounciness, on the physics layer of its object.
//
// A collider rides on the nearest enabled RigidBody of its object or an
// ancestor; with none it is a static collider and its fixture sits on the
// world's one shared static body. The shape follows the object's transform
// relative to that body: offsets and sizes scale with the object's scale
// (negative scales mirror the offset), rotation turns it, and a circle's
// radius scales by the larger of |scale x| and |scale y|.
//
// The fixture exists while the component is enabled and its object active.
// Changes (enabling, moving a static collider's object, new sizes) are queued
// and applied by the world before its next step or query, so a tile that is
// moved several times in one step is rebuilt once.
#include <cstdint>

#include "engine/math/vec.h"
#include "engine/scene/affine.h"
#include "engine/scene/component.h"

class b2Fixture;

namespace qv {

class PhysicsWorld;
class RigidBody;
struct ShapeBuffer;

// The collider object's local space mapped into its body's frame.
struct ShapeFrame {
    Affine2 ToBody;
    float RadiusScale = 1.0f;

    bool operator==(const ShapeFrame& o) const {
        return ToBody.a == o.ToBody.a && ToBody.b == o.ToBody.b && ToBody.c == o.ToBody.c &&
               ToBody.d == o.ToBody.d && ToBody.tx == o.ToBody.tx && ToBody.ty == o.ToBody.ty &&
               RadiusScale == o.RadiusScale;
    }
};

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The physics layer: the layer of the collider's object (kept in step
    // with it while the collider is in a world).
    int Layer() const { return world_ != nullptr || !HasObject() ? layer_ : ObjectLayer(); }
    // The body the fixture rides on; null for a static collider and while the
    // collider is not in the world.
    RigidBody* AttachedBody() const { return attachedBody_; }
    // The collider is in the world (active, enabled, valid shape, synced).
    bool HasFixture() const { return fixture_ != nullptr; }
    PhysicsWorld* World() const { return world_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnSerialRenewed(uint64_t previous) override;
    void OnDestroyed() override;
    void OnTransformChanged() override;
    void OnLayerChanged() override;

protected:
    Collider();
    Collider(const Collider& other);

    // Subclasses call this when a parameter of their shape changed.
    void ShapeChanged();
    // The shape in body space; false when it is degenerate (then there is no fixture).
    virtual bool BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // Brings the fixture up to date with the component, its object and its body.
    void Sync();
    void DestroyFixture();
    void RequestSync();
    void Leave();
    RigidBody* FindBody() const;
    int ObjectLayer() const;
    ShapeFrame FrameFor(const RigidBody* body) const;

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    RigidBody* attachedBody_ = nullptr;
    // Serial of the body the collider last rode on (0: the static body). Exit
    // events still reach that body's object after the fixture is gone.
    uint64_t lastBodySerial_ = 0;
    const RigidBody* builtBody_ = nullptr;
    ShapeFrame builtFrame_;
    bool built_ = false;
    bool shapeChanged_ = true;
    bool syncQueued_ = false;
    int layer_ = 0;  // the object's layer, cached for the contact filter

    bool trigger_ = false;
    Vec2 offset_;
    float friction_ = 0.0f;
    float bounciness_ = 0.0f;
};

}  // namespace qv
