// Contacts Box2D never makes: a kinematic body against static colliders or
// another kinematic body. After each step every fixture of every kinematic
// body looks for such neighbours in the broadphase and tests them exactly —
// overlap for trigger pairs, a manifold for solid ones — and the results feed
// the same pair tracking as Box2D's own contacts. Only layer pairs that both
// collide and are reported are looked at; a fixture with none skips the query.
// A fixture keeps what it found from step to step (only the velocities are
// read again) until the change journal shows that it or a collider it could
// pair with changed where it reaches.
#include <box2d/box2d.h>

#include <utility>
#include <vector>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace qv {

namespace {

// The manifold of two solid fixtures; the normal points from `a` to `b`.
bool CollideSolid(const b2Fixture* a, const b2Fixture* b, ContactGeometry& g) {
    const b2Shape* sa = a->GetShape();
    const b2Shape* sb = b->GetShape();
    const b2Transform& xa = a->GetBody()->GetTransform();
    const b2Transform& xb = b->GetBody()->GetTransform();
    // Box2D's collide functions take the polygon first.
    bool swapped = false;
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
        std::swap(sa, sb);
        swapped = true;
    }
    const b2Transform& xfA = swapped ? xb : xa;
    const b2Transform& xfB = swapped ? xa : xb;
    b2Manifold m;
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xfA, static_cast<const b2PolygonShape*>(sb), xfB);
    } else if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xfA,
                                  static_cast<const b2CircleShape*>(sb), xfB);
    } else if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xfA, static_cast<const b2CircleShape*>(sb), xfB);
    } else {
        return false;
    }
    if (m.pointCount <= 0) return false;
    b2WorldManifold world;
    world.Initialize(&m, xfA, sa->m_radius, xfB, sb->m_radius);
    g.PointCount = m.pointCount;
    g.Point = FromB2(world.points[0]);
    g.Normal = swapped ? -FromB2(world.normal) : FromB2(world.normal);
    return true;
}

// Every proxy of the broadphase whose fat box meets the query box.
class NeighbourCollector {
public:
    NeighbourCollector(const b2BroadPhase& broadPhase, std::vector<const b2FixtureProxy*>& out)
        : broadPhase_(broadPhase), out_(out) {}
    bool QueryCallback(int32 proxyId) {
        out_.push_back(static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId)));
        return true;
    }

private:
    const b2BroadPhase& broadPhase_;
    std::vector<const b2FixtureProxy*>& out_;
};

// How far around a moving kinematic fixture its neighbourhood reaches, and
// how far inside it the fixture must stay for it to serve. Beyond the inset
// no shape can touch the fixture: shape boxes include their skin, and solid
// and trigger tests both need the skins to meet.
constexpr float kReachMargin = 0.5f;
constexpr float kReachInset = 0.01f;
// Boxes further apart than this (far beyond the rounding of the shape tests
// at grid coordinates) hold shapes that do not touch.
constexpr float kTouchSlack = 1.0e-3f;

}  // namespace

void PhysicsWorld::GatherNeighbours(KinematicProbe& probe, const b2Fixture* f, uint64_t serial, const b2Body* body,
                                    uint32_t wanted, const float at[4]) {
    probe.reachValid = true;
    probe.reachSeen = ChangeCount();
    probe.reach[0] = at[0] - kReachMargin;
    probe.reach[1] = at[1] - kReachMargin;
    probe.reach[2] = at[2] + kReachMargin;
    probe.reach[3] = at[3] + kReachMargin;
    probe.near.clear();
    b2AABB reach;
    reach.lowerBound.Set(probe.reach[0], probe.reach[1]);
    reach.upperBound.Set(probe.reach[2], probe.reach[3]);
    NeighbourCollector collector(world_->GetContactManager().m_broadPhase, proxyScratch_);
    proxyScratch_.clear();
    world_->GetContactManager().m_broadPhase.Query(&collector, reach);
    for (const b2FixtureProxy* proxy : proxyScratch_) {
        b2Fixture* g = proxy->fixture;
        const b2Body* other = g->GetBody();
        if (g == f || other == body || other->GetType() == b2_dynamicBody) continue;
        const Collider* cg = ColliderOf(g);
        if (!LayerMatrix::InMask(cg->Layer(), wanted)) continue;
        // A kinematic pair is met from both bodies; take it from its lower side.
        if (other->GetType() == b2_kinematicBody && cg->Serial() < serial) continue;
        // Only proxies whose own box meets the neighbourhood: any change to
        // one of them is journalled there. Those further out cannot touch
        // the fixture while it stays inside.
        if (!b2TestOverlap(proxy->aabb, reach)) continue;
        probe.near.push_back({proxy});
    }
}

void PhysicsWorld::FindKinematicContacts() {
    contacts_->BeginKinematicPass();
    for (const auto& [serial, rb] : bodies_) {
        if (rb->body_ == nullptr || rb->type_ != BodyType::Kinematic) continue;
        b2Body* body = rb->body_;
        const Vec2 vf = FromB2(body->GetLinearVelocity());
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            const Collider* cf = ColliderOf(f);
            // The layers this fixture both collides with and reports.
            const uint32_t wanted = layers_.Row(cf->Layer()) & reports_.Row(cf->Layer());
            if (wanted == 0) continue;
            KinematicProbe& probe = kinematicProbes_[cf->Serial()];
            // What the last pass found still holds unless this fixture or one
            // it could pair with (not on a dynamic body) was created,
            // destroyed, moved or put on another layer where it reaches.
            // A body that moved since has its own motion in the journal
            // there: no need to look.
            const b2Transform& xf = body->GetTransform();
            const bool moved = xf.p.x != probe.pose.x || xf.p.y != probe.pose.y || xf.q.s != probe.pose.s ||
                               xf.q.c != probe.pose.c;
            if (moved || probe.fixture != f || probe.wanted != wanted ||
                ChangedSince(probe.seen, probe.box, wanted | LayerMatrix::Bit(cf->Layer()), false)) {
                probe.pose = {xf.p.x, xf.p.y, xf.q.s, xf.q.c};
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                const float at[4] = {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
                // The neighbourhood still serves while the fixture stays well
                // inside it and nothing it could pair with changed there; the
                // body's own motion does not count (its fixtures never pair
                // with each other).
                const bool inside = at[0] >= probe.reach[0] + kReachInset && at[1] >= probe.reach[1] + kReachInset &&
                                    at[2] <= probe.reach[2] - kReachInset && at[3] <= probe.reach[3] - kReachInset;
                if (!probe.reachValid || probe.fixture != f || probe.wanted != wanted || !inside ||
                    ChangedSince(probe.reachSeen, probe.reach, wanted | LayerMatrix::Bit(cf->Layer()), false,
                                 rb->Serial())) {
                    GatherNeighbours(probe, f, cf->Serial(), body, wanted, at);
                } else {
                    probe.reachSeen = ChangeCount();
                }
                probe.fixture = f;
                probe.wanted = wanted;
                probe.found.clear();
                for (int k = 0; k < 4; ++k) probe.box[k] = at[k];
                // Exactly the proxies a broadphase query of the box would
                // give: those whose fat box overlaps it.
                const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
                for (const KinematicNeighbour& n : probe.near) {
                    if (!b2TestOverlap(broadPhase.GetFatAABB(n.proxy->proxyId), box)) continue;
                    // Shapes whose boxes (skins included) lie clearly apart
                    // cannot touch: the exact test would say no.
                    const b2AABB& near = n.proxy->aabb;
                    if (near.lowerBound.x > at[2] + kTouchSlack || at[0] > near.upperBound.x + kTouchSlack ||
                        near.lowerBound.y > at[3] + kTouchSlack || at[1] > near.upperBound.y + kTouchSlack) {
                        continue;
                    }
                    const b2Fixture* g = n.proxy->fixture;
                    const b2Body* other = g->GetBody();
                    const Collider* cg = ColliderOf(g);
                    const bool fIsLow = cf->Serial() < cg->Serial();
                    KinematicFound found{};
                    found.other = g;
                    found.low = fIsLow ? cf->Serial() : cg->Serial();
                    found.high = fIsLow ? cg->Serial() : cf->Serial();
                    found.trigger = f->IsSensor() || g->IsSensor();
                    found.selfIsLow = fIsLow;
                    if (found.trigger) {
                        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                           other->GetTransform())) {
                            continue;
                        }
                    } else {
                        ContactGeometry geometry;
                        const b2Fixture* low = fIsLow ? f : g;
                        const b2Fixture* high = fIsLow ? g : f;
                        if (!CollideSolid(low, high, geometry)) continue;
                        found.point = geometry.Point;
                        found.normal = geometry.Normal;
                        found.pointCount = geometry.PointCount;
                    }
                    probe.found.push_back(found);
                }
            }
            probe.seen = ChangeCount();
            for (const KinematicFound& found : probe.found) {
                ContactKey key;
                key.Low = found.low;
                key.High = found.high;
                key.Trigger = found.trigger;
                ContactGeometry geometry;
                geometry.Point = found.point;
                geometry.Normal = found.normal;
                geometry.PointCount = found.pointCount;
                const Vec2 vg = FromB2(found.other->GetBody()->GetLinearVelocity());
                geometry.VelocityLow = found.selfIsLow ? vf : vg;
                geometry.VelocityHigh = found.selfIsLow ? vg : vf;
                contacts_->ReportKinematic(key, geometry);
            }
        }
    }
    contacts_->EndKinematicPass();
}

}  // namespace qv
