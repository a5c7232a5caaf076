/*
 * Turns contact callbacks and separately reported kinematic overlaps into enter, stay and exit
 * events, one entry per collider pair. Callbacks and kinematic reports only update the entries;
 * Collect reads them, emits the events in a fixed group order and then drops the ended pairs. A
 * kinematic pass must be bracketed by BeginKinematicPass and EndKinematicPass, since a pair not
 * reported in between counts as ended.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"

namespace qv {

// Orders the pair by serial, so the key is the same whichever way round Box2D passes the fixtures.
// Serials 7 and 3 give Low 3, High 7 and aIsLow false, which callers use to assign per-side data.
// One sensor is enough to make the pair a trigger.
ContactKey KeyOf(const b2Fixture* a, const b2Fixture* b, bool& aIsLow) {
    const uint64_t serialA = ColliderOf(a)->Serial();
    const uint64_t serialB = ColliderOf(b)->Serial();
    aIsLow = serialA < serialB;
    ContactKey key;
    key.Low = aIsLow ? serialA : serialB;
    key.High = aIsLow ? serialB : serialA;
    key.Trigger = a->IsSensor() || b->IsSensor();
    return key;
}

namespace {

ContactGeometry VelocitiesOf(const b2Contact* contact, bool aIsLow) {
    const Vec2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    const Vec2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    ContactGeometry g;
    g.VelocityLow = aIsLow ? va : vb;
    g.VelocityHigh = aIsLow ? vb : va;
    return g;
}

}  // namespace

ContactGeometry GeometryOf(b2Contact* contact) {
    bool aIsLow = true;
    const ContactKey key = KeyOf(contact->GetFixtureA(), contact->GetFixtureB(), aIsLow);
    ContactGeometry g = VelocitiesOf(contact, aIsLow);
    // Sensor contacts have no manifold.
    if (key.Trigger) return g;
    const int count = contact->GetManifold()->pointCount;
    // Without points the normal stays unset; only the velocities are filled in.
    if (count <= 0) return g;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    g.PointCount = count;
    // The first point stands for the contact even when there are two.
    g.Point = FromB2(world.points[0]);
    // Box2D's normal points from fixture A to fixture B.
    g.Normal = aIsLow ? FromB2(world.normal) : -FromB2(world.normal);
    return g;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    // With no matrix every pair is tracked. A pair rejected here has no entry, so its EndContact
    // finds nothing and returns.
    if (reports_ != nullptr &&
        !reports_->Get(ColliderOf(contact->GetFixtureA())->Layer(), ColliderOf(contact->GetFixtureB())->Layer())) {
        return;
    }
    bool aIsLow = true;
    const ContactKey key = KeyOf(contact->GetFixtureA(), contact->GetFixtureB(), aIsLow);
    // A pair that ended and began again before Collect still has its entry: it keeps isNew and its
    // first geometry, and simply counts as touching again, with no exit and second enter.
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (inserted) {
        pair.isNew = true;
        pair.begin = GeometryOf(contact);
    }
    pair.contact = contact;
    pair.kinematic = false;
    pair.touching = true;
}

void ContactTracker::EndContact(b2Contact* contact) {
    bool aIsLow = true;
    const ContactKey key = KeyOf(contact->GetFixtureA(), contact->GetFixtureB(), aIsLow);
    auto it = pairs_.find(key);
    // Kinematic pairs are ended by EndKinematicPass, not by Box2D's callback.
    if (it == pairs_.end() || it->second.kinematic) return;
    // The entry stays until Collect has emitted the exit. The pointer is dropped because Box2D may
    // free the contact after this callback.
    it->second.touching = false;
    it->second.contact = nullptr;
}

void ContactTracker::BeginKinematicPass() {
    for (auto& [key, pair] : pairs_) pair.seen = false;
}

// The first report fixes the geometry for the enter event, while current is refreshed on every
// report for the stay events. Marking the pair as seen keeps it alive through EndKinematicPass.
void ContactTracker::ReportKinematic(const ContactKey& key, const ContactGeometry& geometry) {
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& pair = it->second;
    if (inserted) {
        pair.isNew = true;
        pair.begin = geometry;
    }
    pair.contact = nullptr;
    pair.kinematic = true;
    pair.touching = true;
    pair.seen = true;
    pair.current = geometry;
}

void ContactTracker::EndKinematicPass() {
    for (auto& [key, pair] : pairs_) {
        // Pairs from Box2D are never marked as seen by callbacks, so the kinematic test keeps them
        // from being ended here.
        if (pair.kinematic && !pair.seen) pair.touching = false;
    }
}

void ContactTracker::Collect(std::vector<ContactEvent>& out) {
    // Pass g selects the group: 0 solid enter, 1 solid stay, 2 trigger enter,
    // 3 trigger stay, 4 trigger exit, 5 solid exit.
    for (int g = 0; g < 6; ++g) {
        const bool trigger = g >= 2 && g <= 4;
        for (auto& [key, pair] : pairs_) {
            if (key.Trigger != trigger) continue;
            bool emit = false;
            ContactPhase phase = ContactPhase::Enter;
            switch (g) {
                case 0:
                // Does not ask for touching: a pair that began and ended since the last Collect
                // still gets its enter, and its exit in a later group.
                case 2: emit = pair.isNew; phase = ContactPhase::Enter; break;
                // A solid pair's first stay comes one Collect after its enter, whereas a trigger
                // pair gets both in the same call.
                case 1: emit = pair.touching && !pair.isNew; phase = ContactPhase::Stay; break;
                case 3: emit = pair.touching; phase = ContactPhase::Stay; break;
                default: emit = !pair.touching; phase = ContactPhase::Exit; break;
            }
            if (!emit) continue;
            ContactEvent e;
            e.Phase = phase;
            e.Key = key;
            if (phase == ContactPhase::Exit) {
                // An ended pair has no contact left to describe.
            } else if (phase == ContactPhase::Enter) {
                // Uses the geometry saved at the start, as the contact may already be gone.
                e.Geometry = pair.begin;
            } else if (pair.kinematic) {
                e.Geometry = pair.current;
            } else if (pair.contact != nullptr) {
                e.Geometry = GeometryOf(pair.contact);
            } else {
                e.Geometry = pair.begin;
            }
            out.push_back(e);
        }
    }
    // Runs after all six groups, since the exit groups still need the ended pairs. Survivors lose
    // isNew and report only stay from now on.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (!it->second.touching) {
            it = pairs_.erase(it);
        } else {
            it->second.isNew = false;
            ++it;
        }
    }
}

}  // namespace qv
