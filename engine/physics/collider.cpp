/*
 * Keeps one Box2D fixture in step with a collider's settings, transform, layer and body. Changes
 * to shape, offset, trigger flag or transform queue the collider with its world, and Sync later
 * rebuilds the fixture if anything it was built from differs. Friction, bounciness and layer go
 * straight to a live fixture. Teardown passes through DestroyFixture, which also unlinks the
 * collider from its body.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_buffer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace qv {

Collider::Collider() { ListenToTransform(); }

// Copies settings only: world, fixture and body links keep their null defaults, so two colliders
// never share a fixture.
Collider::Collider(const Collider& other)
    : Component(other),
      trigger_(other.trigger_),
      offset_(other.offset_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider::~Collider() { Leave(); }

int Collider::ObjectLayer() const { return Object().Layer(); }

void Collider::OnCreated() {
    Scene* scene = Object().GetScene();
    if (scene == nullptr || scene->Physics() == nullptr || world_ != nullptr) return;
    world_ = scene->Physics();
    layer_ = Object().Layer();
    world_->RegisterCollider(*this);
}

void Collider::OnEnabled() { RequestSync(); }

void Collider::OnSerialRenewed(uint64_t previous) {
    if (world_ != nullptr) world_->RenumberCollider(*this, previous);
}

// Takes effect at once, while enabling waits for the queued Sync.
void Collider::OnDisabled() { DestroyFixture(); }

void Collider::OnDestroyed() { Leave(); }

void Collider::Leave() {
    // The fixture goes while world_ is still set, so its removal can be noted. A second call, from
    // the destructor after OnDestroyed, finds nothing left to do.
    DestroyFixture();
    if (world_ != nullptr) world_->UnregisterCollider(*this);
    world_ = nullptr;
}

void Collider::OnTransformChanged() {
    // A body moving its own object carries its fixtures along.
    if (attachedBody_ != nullptr && attachedBody_->syncing_) return;
    RequestSync();
}

void Collider::OnLayerChanged() {
    const int before = layer_;
    // Updated before Refilter, because the contact filter reads this cached layer.
    layer_ = Object().Layer();
    if (fixture_ == nullptr) return;
    fixture_->Refilter();
    // Both layers are flagged: a move from 2 to 5 gives bits 4 | 32 = 36. A layer outside 0–31
    // adds no bit.
    if (before != layer_) world_->NoteFixture(fixture_, LayerMatrix::Bit(before) | LayerMatrix::Bit(layer_));
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    // A new fixture rather than b2Fixture::SetSensor: the old solid pairs end
    // and the trigger pairs begin afresh.
    ShapeChanged();
}

void Collider::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (fixture_ == nullptr) return;
    fixture_->SetFriction(friction);
    // Box2D contacts store their mixed friction, so existing ones need a reset. The list covers
    // the whole body, hence the fixture test.
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->GetFixtureA() == fixture_ || e->contact->GetFixtureB() == fixture_) e->contact->ResetFriction();
    }
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (fixture_ == nullptr) return;
    fixture_->SetRestitution(bounciness);
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->GetFixtureA() == fixture_ || e->contact->GetFixtureB() == fixture_) {
            e->contact->ResetRestitution();
        }
    }
}

void Collider::ShapeChanged() {
    // Size and offset are not part of ShapeFrame, so without this flag Sync would see an equal
    // frame and skip the rebuild.
    shapeChanged_ = true;
    RequestSync();
}

void Collider::RequestSync() {
    if (world_ == nullptr || syncQueued_) return;
    syncQueued_ = true;
    world_->QueueSync(*this);
}

RigidBody* Collider::FindBody() const {
    for (const SceneObject* o = &Object(); o != nullptr; o = o->Parent()) {
        RigidBody* body = o->GetComponent<RigidBody>();
        // A body component without a live b2Body, or in another world, is passed over and the
        // search goes on to the ancestors.
        if (body != nullptr && body->body_ != nullptr && body->world_ == world_) return body;
    }
    return nullptr;
}

ShapeFrame Collider::FrameFor(const RigidBody* body) const {
    const SceneObject& o = Object();
    const Vec2 scale = o.LossyScale();
    ShapeFrame frame;
    frame.RadiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (body == nullptr) {
        // The shared static body sits at the origin: body space is world space.
        frame.ToBody = o.LocalToWorld();
    } else if (&body->Object() == &o) {
        // The body already supplies position and rotation, leaving only scale: with (-2, 3), local
        // (1, 1) becomes (-2, 3).
        frame.ToBody = Affine2{scale.x, 0.0f, 0.0f, scale.y, 0.0f, 0.0f};
    } else {
        const SceneObject& owner = body->Object();
        // Unit scale, because a Box2D body has none; the object's scale must stay in ToBody.
        // Unrotated, with the body at x = 10 and the collider's object at x = 12 with scale 2,
        // local x = 1 is world 14 and body 4.
        const Affine2 bodyFrame = Affine2::FromTRS(owner.Position().XY(), owner.Rotation(), Vec2{1.0f, 1.0f});
        frame.ToBody = bodyFrame.Inverse() * o.LocalToWorld();
    }
    return frame;
}

void Collider::Sync() {
    if (world_ == nullptr) return;
    if (!IsActiveAndEnabled()) {
        DestroyFixture();
        return;
    }
    RigidBody* body = FindBody();
    const ShapeFrame frame = FrameFor(body);
    if (built_ && !shapeChanged_ && body == builtBody_ && frame == builtFrame_) return;
    // Must precede the lines below, since it resets built_ and builtBody_. They are recorded
    // before BuildShape, so a degenerate shape is not retried until something changes.
    DestroyFixture();
    built_ = true;
    shapeChanged_ = false;
    builtBody_ = body;
    builtFrame_ = frame;
    layer_ = Object().Layer();

    ShapeBuffer buffer;
    if (!BuildShape(frame, buffer) || buffer.Shape == nullptr) return;
    b2FixtureDef def;
    def.shape = buffer.Shape;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.density = 1.0f;
    def.isSensor = trigger_;
    def.userData.pointer = UserDataOf(this);
    b2Body* target = body != nullptr ? body->body_ : world_->StaticBody();
    fixture_ = target->CreateFixture(&def);
    world_->NoteFixture(fixture_);
    attachedBody_ = body;
    lastBodySerial_ = body != nullptr ? body->Serial() : 0;
    if (body != nullptr) body->attached_.push_back(this);
}

void Collider::DestroyFixture() {
    built_ = false;
    builtBody_ = nullptr;
    if (attachedBody_ != nullptr) {
        auto& riding = attachedBody_->attached_;
        riding.erase(std::remove(riding.begin(), riding.end(), this), riding.end());
        attachedBody_ = nullptr;
    }
    if (fixture_ == nullptr) return;
    b2Fixture* fixture = fixture_;
    // Cleared before Box2D destroys the fixture, so listener code run by that call already sees a
    // collider without one.
    fixture_ = nullptr;
    if (world_ != nullptr) world_->NoteFixture(fixture);
    // Ends the fixture's touching contacts through the world's listener.
    fixture->GetBody()->DestroyFixture(fixture);
}

}  // namespace qv
