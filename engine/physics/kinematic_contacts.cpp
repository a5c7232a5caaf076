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

class FixtureCollector final : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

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

}  // namespace

void PhysicsWorld::FindKinematicContacts() {
    contacts_->BeginKinematicPass();
    FixtureCollector collector(fixtureScratch_);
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
            if (probe.fixture != f || probe.wanted != wanted ||
                ChangedSince(probe.seen, probe.box, wanted | LayerMatrix::Bit(cf->Layer()), false)) {
                probe.fixture = f;
                probe.wanted = wanted;
                probe.found.clear();
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                probe.box[0] = box.lowerBound.x;
                probe.box[1] = box.lowerBound.y;
                probe.box[2] = box.upperBound.x;
                probe.box[3] = box.upperBound.y;
                fixtureScratch_.clear();
                world_->QueryAABB(&collector, box);
                for (b2Fixture* g : fixtureScratch_) {
                    const b2Body* other = g->GetBody();
                    if (other == body || other->GetType() == b2_dynamicBody) continue;
                    const Collider* cg = ColliderOf(g);
                    if (!LayerMatrix::InMask(cg->Layer(), wanted)) continue;
                    // A kinematic pair is met from both bodies; take it from its lower side.
                    if (other->GetType() == b2_kinematicBody && cg->Serial() < cf->Serial()) continue;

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
