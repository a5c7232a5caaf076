/*
 * Advances a scene's Box2D world by fixed steps and keeps the bookkeeping that lets colliders and
 * bodies change around it. Components are listed by serial, so code that resumes after foreign
 * callbacks finds them again by number instead of trusting an old pointer. A step drains the sync
 * queue, prepares the bodies, solves, journals what moved, writes poses back, drains the queue
 * again, and only then collects and dispatches contact events. Fixture changes go into a journal
 * of boxes and layers that ChangedSince searches, so kept results can be reused until something
 * relevant changes. Departure counters tell the dispatch code when its pointers need another
 * look-up.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <stdexcept>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace qv {

// Box2D's filter bits are 16 wide; the layer matrix covers all 32 layers.
class LayerContactFilter final : public b2ContactFilter {
public:
    explicit LayerContactFilter(const LayerMatrix& layers) : layers_(layers) {}
    // A fixture without a collider collides with nothing, whatever the matrix says.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return ca != nullptr && cb != nullptr && layers_.Get(ca->Layer(), cb->Layer());
    }

private:
    // Held by reference, so a matrix change applies to the next filter call; contacts Box2D has
    // already filtered need Refilter as well.
    const LayerMatrix& layers_;
};

// The tracker and the filter keep references to the two matrices, and Box2D keeps raw pointers to
// the tracker and filter. The member order in the class therefore matters: matrices first, world
// last, so that destruction runs the other way round.
PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : contacts_(std::make_unique<ContactTracker>(reports_)),
      filter_(std::make_unique<LayerContactFilter>(layers_)),
      world_(std::make_unique<b2World>(ToB2(gravity))) {
    world_->SetContactListener(contacts_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetAllowSleeping(false);
    b2BodyDef def;
    def.type = b2_staticBody;
    staticBody_ = world_->CreateBody(&def);
}

// The back pointers are cleared before the world is freed, because afterwards each b2Body and
// b2Fixture pointer would dangle.
PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (the scene went first). Any
    // that remain forget the world; Box2D frees their bodies and fixtures.
    for (auto& [serial, c] : colliders_) {
        c->fixture_ = nullptr;
        c->attachedBody_ = nullptr;
        c->builtBody_ = nullptr;
        c->built_ = false;
        c->syncQueued_ = false;
        c->world_ = nullptr;
    }
    for (auto& [serial, b] : bodies_) {
        b->body_ = nullptr;
        b->attached_.clear();
        b->world_ = nullptr;
    }
    // Detaches the tracker first, so that no contact callback reaches it during teardown.
    world_->SetContactListener(nullptr);
    world_.reset();
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }

// Both arguments are checked before either is stored, so a throw leaves the old settings in place.
// Zero position iterations are accepted.
void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    if (velocityIterations < 1 || positionIterations < 0) {
        throw std::invalid_argument("PhysicsWorld::SetIterations: need at least one velocity iteration");
    }
    velocityIterations_ = velocityIterations;
    positionIterations_ = positionIterations;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    layers_.Set(a, b, collide);
    // Box2D caches the filter per contact: have it ask again.
    for (auto& [serial, c] : colliders_) {
        // Without a fixture there are no cached contacts to refresh.
        if (c->fixture_ == nullptr) continue;
        const int layer = c->Layer();
        // Refilter only flags the contacts and touches the broadphase proxies; Box2D asks the
        // filter again during the next step.
        if (layer == a || layer == b) c->fixture_->Refilter();
    }
}

size_t PhysicsWorld::ContactPairCount() const { return contacts_->PairCount(); }

void PhysicsWorld::RegisterCollider(Collider& c) {
    colliders_[c.Serial()] = &c;
    colliderIndex_[c.Serial()] = &c;
}

// Removes the collider under its current serial and under any retired serial that still leads to
// it, so no look-up can return a dangling pointer. The counter tells a running delivery to check
// its pointers again.
void PhysicsWorld::UnregisterCollider(Collider& c) {
    colliders_.erase(c.Serial());
    colliderIndex_.erase(c.Serial());
    kinematicProbes_.erase(c.Serial());
    for (const Retired& r : retiredColliders_) {
        const auto it = colliderIndex_.find(r.serial);
        if (it != colliderIndex_.end() && it->second == &c) colliderIndex_.erase(it);
    }
    ++colliderDepartures_;
}

void PhysicsWorld::RegisterBody(RigidBody& b) { bodies_[b.Serial()] = &b; }

void PhysicsWorld::UnregisterBody(RigidBody& b) {
    bodies_.erase(b.Serial());
    for (const Retired& r : retiredBodies_) {
        const auto it = retiredBodyIndex_.find(r.serial);
        if (it != retiredBodyIndex_.end() && it->second == &b) retiredBodyIndex_.erase(it);
    }
    ++bodyDepartures_;
}

// Example: when serial 7 becomes 12, colliders_ lists only 12, while colliderIndex_ finds the same
// collider under both 7 and 12. Ordered walks thus meet it once, and events keyed by 7 still
// arrive. A collider not listed under the previous serial is left alone.
void PhysicsWorld::RenumberCollider(Collider& c, uint64_t previous) {
    if (colliders_.erase(previous) == 0) return;
    // Probes are stored by serial, so the entry under the old number would never be used again.
    kinematicProbes_.erase(previous);
    colliders_[c.Serial()] = &c;
    colliderIndex_[c.Serial()] = &c;
    retiredColliders_.push_back({previous, stepCount_});
    // A sync queued under the previous serial is found through it.
}

// Aliases of bodies live in a map of their own, unlike those of colliders, so FindBody has to
// consult both.
void PhysicsWorld::RenumberBody(RigidBody& b, uint64_t previous) {
    if (bodies_.erase(previous) == 0) return;
    bodies_[b.Serial()] = &b;
    retiredBodyIndex_[previous] = &b;
    retiredBodies_.push_back({previous, stepCount_});
    // Colliders that last rode on the body deliver their exits to it.
    for (auto& [serial, c] : colliders_) {
        if (c->lastBodySerial_ == previous) c->lastBodySerial_ = b.Serial();
    }
}

// Runs after stepCount_ has been raised and the events are delivered. A serial retired at count
// 10, before or early in a step, goes when that step ends at 11. One retired by a contact handler
// is already stamped 11, so it lasts through the following step.
void PhysicsWorld::ForgetRetiredSerials() {
    const auto old = [this](const Retired& r) { return r.step < stepCount_; };
    for (const Retired& r : retiredColliders_) {
        if (!old(r)) continue;
        const auto it = colliderIndex_.find(r.serial);
        // Only an alias: a live collider never holds a serial given out before.
        if (it != colliderIndex_.end() && it->second->Serial() != r.serial) colliderIndex_.erase(it);
    }
    std::erase_if(retiredColliders_, old);
    for (const Retired& r : retiredBodies_) {
        if (old(r)) retiredBodyIndex_.erase(r.serial);
    }
    std::erase_if(retiredBodies_, old);
}

// Stores the serial, not the pointer, so a collider destroyed while queued is simply not found
// later.
void PhysicsWorld::QueueSync(Collider& c) { syncQueue_.push_back(c.Serial()); }

Collider* PhysicsWorld::FindCollider(uint64_t serial) const {
    const auto it = colliderIndex_.find(serial);
    return it != colliderIndex_.end() ? it->second : nullptr;
}

// Live serials win; the retired ones are tried only when that fails.
RigidBody* PhysicsWorld::FindBody(uint64_t serial) const {
    const auto it = bodies_.find(serial);
    if (it != bodies_.end()) return it->second;
    if (retiredBodyIndex_.empty()) return nullptr;
    const auto retired = retiredBodyIndex_.find(serial);
    return retired != retiredBodyIndex_.end() ? retired->second : nullptr;
}

// Swapping the queue out lets Sync queue more work without disturbing the loop over the current
// batch; the outer loop repeats until nothing new was queued.
void PhysicsWorld::SyncColliders() {
    while (!syncQueue_.empty()) {
        syncScratch_.clear();
        syncScratch_.swap(syncQueue_);
        for (const uint64_t serial : syncScratch_) {
            Collider* c = FindCollider(serial);
            if (c == nullptr) continue;
            // Cleared before Sync runs, so a change made during the sync can mark the collider as
            // queued again.
            c->syncQueued_ = false;
            c->Sync();
        }
    }
}

void PhysicsWorld::NoteChange(float lx, float ly, float ux, float uy, uint32_t layers, bool dynamic,
                              uint64_t mover) {
    changes_.push_back({lx, ly, ux, uy, layers, dynamic, mover});
}

// Zero for `layers` means the layer of the fixture's collider; a fixture without one counts as
// being on all layers, so no mask overlooks it. A shape with several children, such as a chain,
// gets one entry per child.
void PhysicsWorld::NoteFixture(const b2Fixture* fixture, uint32_t layers, uint64_t mover) {
    if (layers == 0) {
        const Collider* c = ColliderOf(fixture);
        layers = c != nullptr ? LayerMatrix::Bit(c->Layer()) : AllLayers;
    }
    const b2Body* body = fixture->GetBody();
    for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
        b2AABB box;
        // The broadphase box holds the shape where the body is now; a body
        // that is not in the broadphase has none.
        if (body->IsEnabled()) {
            box = fixture->GetAABB(i);
        } else {
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
        }
        NoteChange(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, layers,
                   body->GetType() == b2_dynamicBody, mover);
    }
}

void PhysicsWorld::NoteBodyFixtures(const b2Body* body, uint64_t mover) {
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) NoteFixture(f, 0, mover);
}

// Two separate entries, one for each end: a teleport from x = 0 to x = 100 disturbs results near
// either place but not those around x = 50. The first must be noted before SetTransform, while the
// old boxes can still be read.
void PhysicsWorld::MoveBody(b2Body* body, const b2Vec2& position, float radians, uint64_t mover) {
    NoteBodyFixtures(body, mover);
    body->SetTransform(position, radians);
    NoteBodyFixtures(body, mover);
}

// `seen` is an absolute journal length, so the index is relative to the dropped entries: with
// changeBase_ at 40 and `seen` at 43 the search starts at index 3. The box is lower x, lower y,
// upper x, upper y, and touching edges count as overlap.
bool PhysicsWorld::ChangedSince(uint64_t seen, const float box[4], uint32_t mask, bool dynamicToo,
                                uint64_t ignoredMover) const {
    // What was dropped can't be compared any more, so the answer has to be that something changed.
    if (seen < changeBase_) return true;  // entries were dropped since
    for (size_t i = static_cast<size_t>(seen - changeBase_); i < changes_.size(); ++i) {
        const Change& c = changes_[i];
        if ((c.layers & mask) != 0 && (dynamicToo || !c.dynamic) && c.lx <= box[2] && box[0] <= c.ux &&
            c.ly <= box[3] && box[1] <= c.uy && (ignoredMover == 0 || c.mover != ignoredMover)) {
            return true;
        }
    }
    return false;
}

// Drops up to the mark left by the previous call, then moves the mark to the present end. With
// base 0, mark 5 and 9 entries, the first 5 go, the base becomes 5 and the mark 9, so the 4 newer
// entries last until the next call.
void PhysicsWorld::TrimChanges() {
    if (changeMark_ > changeBase_) {
        const auto drop = static_cast<std::ptrdiff_t>(changeMark_ - changeBase_);
        changes_.erase(changes_.begin(), changes_.begin() + drop);
        changeBase_ = changeMark_;
    }
    changeMark_ = ChangeCount();
}

void PhysicsWorld::Step(float dt) {
    if (stepping_) throw std::logic_error("PhysicsWorld::Step: called while a step is running");
    stepping_ = true;
    // Clears the flag on every way out, including an exception from a handler, so that later steps
    // aren't refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{stepping_};

    stepDeltaTime_ = dt;
    SyncColliders();
    // Two parallel lists: the pointers serve until the poses are written back, the serials from
    // then on.
    bodyScratch_.clear();
    stepBodies_.clear();
    for (const auto& [serial, b] : bodies_) {
        if (b->body_ != nullptr && b->type_ != BodyType::Static) {
            bodyScratch_.push_back(serial);
            stepBodies_.push_back(b);
        }
    }
    // Setting velocities runs no other code: the bodies stay as listed until
    // the poses are written back.
    for (RigidBody* b : stepBodies_) b->BeforeStep(dt);

    // Where the moving bodies' fixtures are before the step: a body the step
    // moves is noted from there to where it ends.
    TrimChanges();
    transformScratch_.clear();
    // Boxes are stored flat in the order body, fixture, child. The loop after the solver must walk
    // in exactly that order to pair them up again.
    boxScratch_.clear();
    for (const RigidBody* b : stepBodies_) {
        const b2Body* body = b->body_;
        transformScratch_.push_back(body->GetTransform());
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) boxScratch_.push_back(f->GetAABB(i));
        }
    }

    world_->Step(dt, velocityIterations_, positionIterations_);

    size_t boxAt = 0;
    for (size_t k = 0; k < stepBodies_.size(); ++k) {
        const b2Body* body = stepBodies_[k]->body_;
        const b2Transform& before = transformScratch_[k];
        const b2Transform& after = body->GetTransform();
        // An exact comparison on purpose: a body at rest leaves no entry, so kept results near it
        // stay valid even though bodies never sleep.
        const bool moved = before.p != after.p || before.q.s != after.q.s || before.q.c != after.q.c;
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // boxAt advances for unmoved bodies too; otherwise each later body would be matched
            // with the wrong boxes.
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i, ++boxAt) {
                if (!moved) continue;
                b2AABB box;
                // One box around both the start and the end, unlike a teleport, so the space
                // between them counts as disturbed too.
                box.Combine(boxScratch_[boxAt], f->GetAABB(i));
                const Collider* c = ColliderOf(f);
                NoteChange(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y,
                           c != nullptr ? LayerMatrix::Bit(c->Layer()) : AllLayers,
                           body->GetType() == b2_dynamicBody, stepBodies_[k]->Serial());
            }
        }
    }

    // Writing poses back runs other components' transform hooks, which may
    // change anything: look every body up again.
    for (const uint64_t serial : bodyScratch_) {
        if (RigidBody* b = FindBody(serial)) b->AfterStep();
    }
    // Transform hooks may have queued collider changes, which must be applied before the kinematic
    // pass looks at the fixtures.
    SyncColliders();
    FindKinematicContacts();

    events_.clear();
    contacts_->Collect(events_);
    // Raised before the dispatch, so handlers see this step counted and serials they retire get
    // the new stamp.
    ++stepCount_;
    for (size_t i = 0; i < events_.size(); ++i) Dispatch(events_[i]);
    // Must follow the dispatch: exits keyed by a previous serial are found only through its alias.
    if (!retiredColliders_.empty() || !retiredBodies_.empty()) ForgetRetiredSerials();
}

void PhysicsWorld::Dispatch(const ContactEvent& e) {
    const ContactGeometry& g = e.Geometry;
    // The low side's handlers may destroy either collider: the high side is
    // looked up again only if some collider left the world meanwhile.
    Collider* low = FindCollider(e.Key.Low);
    Collider* high = FindCollider(e.Key.High);
    if (low == nullptr || high == nullptr) return;
    const uint64_t departures = colliderDepartures_;
    // Geometry is stored from the high side's view, so the low side gets the normal reversed; each
    // side's relative velocity is its own minus the other's. With normal (0, 1), low velocity (3,
    // 0) and high (1, 0), the low side sees (0, -1) and (2, 0), the high side (0, 1) and (-2, 0).
    DeliverSide(e, low, high, -g.Normal, g.VelocityLow - g.VelocityHigh);
    if (colliderDepartures_ != departures && (FindCollider(e.Key.Low) != low || FindCollider(e.Key.High) != high)) {
        return;
    }
    DeliverSide(e, high, low, g.Normal, g.VelocityHigh - g.VelocityLow);
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, Collider* self, Collider* other, Vec2 normal,
                               Vec2 relativeVelocity) {
    // Copied now, because the colliders may be gone by the time the serials are needed.
    const uint64_t selfSerial = self->Serial();
    const uint64_t otherSerial = other->Serial();
    const bool exit = e.Phase == ContactPhase::Exit;
    if (!exit && !self->IsActiveAndEnabled()) return;

    Collision collision;
    collision.ThisCollider = self;
    collision.OtherCollider = other;
    collision.OtherObject = &other->Object();
    collision.OtherBody = other->AttachedBody();
    collision.PointCount = e.Geometry.PointCount;
    // With no contact points, Point and Normal keep their default values.
    if (collision.PointCount > 0) {
        collision.Point = e.Geometry.Point;
        collision.Normal = normal;
    }
    collision.RelativeVelocity = relativeVelocity;

    // Delivers to every enabled component of `target`; false once a handler
    // has destroyed either collider (nothing may be touched after that).
    // Colliders only leave the world through their destructor or the world's
    // teardown, so the look-ups run only after a departure.
    // Components whose class leaves this hook as it is are passed over.
    uint8_t hook = 0;
    switch (e.Phase) {
        case ContactPhase::Enter: hook = e.Key.Trigger ? ContactHookTriggerEnter : ContactHookCollisionEnter; break;
        case ContactPhase::Stay: hook = e.Key.Trigger ? ContactHookTriggerStay : ContactHookCollisionStay; break;
        case ContactPhase::Exit: hook = e.Key.Trigger ? ContactHookTriggerExit : ContactHookCollisionExit; break;
    }
    auto deliverTo = [&](SceneObject& target) {
        // The count is read afresh each time round, since a handler may add or remove components.
        for (size_t i = 0; i < target.ComponentCount(); ++i) {
            Component& c = target.ComponentAt(i);
            if ((c.ContactHooks() & hook) == 0) continue;
            // A disabled component gets no event, not even an exit. For an exit, though, an
            // enabled component on an inactive object still qualifies.
            if (!c.Enabled() || (!exit && !c.IsActiveAndEnabled())) continue;
            const uint64_t departures = colliderDepartures_;
            if (e.Key.Trigger) {
                switch (e.Phase) {
                    case ContactPhase::Enter: c.OnTriggerEnter(*other); break;
                    case ContactPhase::Stay: c.OnTriggerStay(*other); break;
                    case ContactPhase::Exit: c.OnTriggerExit(*other); break;
                }
            } else {
                switch (e.Phase) {
                    case ContactPhase::Enter: c.OnCollisionEnter(collision); break;
                    case ContactPhase::Stay: c.OnCollisionStay(collision); break;
                    case ContactPhase::Exit: c.OnCollisionExit(collision); break;
                }
            }
            if (colliderDepartures_ != departures &&
                (FindCollider(selfSerial) != self || FindCollider(otherSerial) != other)) {
                return false;
            }
        }
        return true;
    };

    SceneObject* own = &self->Object();
    RigidBody* body = self->AttachedBody();
    // A collider that was detached before its exit has no body now, so the one it last rode on is
    // looked up to receive the event.
    if (body == nullptr && exit && self->lastBodySerial_ != 0) body = FindBody(self->lastBodySerial_);
    const uint64_t bodySerial = body != nullptr ? body->Serial() : 0;
    const uint64_t bodyDepartures = bodyDepartures_;
    if (!deliverTo(*own)) return;
    // A body on the collider's own object was already served by the first delivery; a second would
    // call its handlers twice.
    if (body == nullptr || &body->Object() == own) return;
    // The body's object is an ancestor; it still exists if its component does.
    if (bodyDepartures_ != bodyDepartures && FindBody(bodySerial) != body) return;
    deliverTo(body->Object());
}

}  // namespace qv
