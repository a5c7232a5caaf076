// Ray casts and overlap queries of the physics world.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/math/vector_extensions.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace qv {

namespace {

// Longer rays (or infinite ones) are cut to this length.
constexpr float kMaxRayLength = 1.0e5f;
// Query boxes thinner than this are widened to it.
constexpr float kMinHalfExtent = 1.0e-4f;
// A ray cut short at a stopping hit keeps this much of its length (as a
// fraction) beyond it, so hits level with the stop are all still found.
constexpr float kStopMargin = 1.0e-3f;

bool Accepts(const b2Fixture* fixture, uint32_t mask, bool includeTriggers) {
    if (fixture->IsSensor() && !includeTriggers) return false;
    const Collider* c = ColliderOf(fixture);
    return c != nullptr && LayerMatrix::InMask(c->Layer(), mask);
}

bool BySerial(const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); }

class FixtureQuery final : public b2QueryCallback {
public:
    explicit FixtureQuery(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

// Walks the broadphase once along the ray. Fixtures the ray enters are hits;
// fixtures containing the origin (which Box2D's ray test passes over) are
// hits at distance 0.
class RayWalker {
public:
    RayWalker(const b2BroadPhase& broadPhase, std::vector<RaycastHit>& hits, uint32_t mask, bool includeTriggers,
              float length, Vec2 direction, const PhysicsWorld::RayStop* stop)
        : broadPhase_(broadPhase),
          hits_(hits),
          mask_(mask),
          includeTriggers_(includeTriggers),
          length_(length),
          direction_(direction),
          stop_(stop) {}

    // Called by b2BroadPhase::RayCast for every proxy the ray's box meets.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        const b2Fixture* fixture = proxy->fixture;
        if (!Accepts(fixture, mask_, includeTriggers_)) return input.maxFraction;
        RaycastHit hit;
        hit.HitCollider = ColliderOf(fixture);
        b2RayCastOutput output;
        if (fixture->RayCast(&output, input, proxy->childIndex)) {
            const float fraction = output.fraction;
            hit.Point = FromB2((1.0f - fraction) * input.p1 + fraction * input.p2);
            hit.Normal = FromB2(output.normal);
            hit.Fraction = fraction;
            hit.Distance = fraction * length_;
        } else if (fixture->TestPoint(input.p1)) {
            hit.Point = FromB2(input.p1);
            hit.Normal = -direction_;
        } else {
            return input.maxFraction;
        }
        hits_.push_back(hit);
        // Box2D's shape tests do not depend on the ray's reach, only accept
        // or reject by it: cutting the ray behind a stopping hit leaves every
        // nearer hit exactly as it is.
        if (stop_ != nullptr && stop_->Stops(*hit.HitCollider)) {
            const float reach = std::min(1.0f, hit.Fraction + kStopMargin);
            if (reach < reach_) reach_ = reach;
            if (reach < input.maxFraction) return reach;
        }
        return input.maxFraction;  // keep going: every hit is wanted
    }
    // How far along the ray the walk still looks (1 until a stop is met).
    float Reach() const { return reach_; }

private:
    const b2BroadPhase& broadPhase_;
    std::vector<RaycastHit>& hits_;
    uint32_t mask_;
    bool includeTriggers_;
    float length_;
    Vec2 direction_;
    const PhysicsWorld::RayStop* stop_;
    float reach_ = 1.0f;
};

}  // namespace

void PhysicsWorld::CollectPoint(Vec2 point, uint32_t mask, bool includeTriggers) {
    overlapScratch_.clear();
    fixtureScratch_.clear();
    FixtureQuery query(fixtureScratch_);
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    world_->QueryAABB(&query, box);
    const b2Vec2 p = ToB2(point);
    for (b2Fixture* f : fixtureScratch_) {
        if (Accepts(f, mask, includeTriggers) && f->TestPoint(p)) overlapScratch_.push_back(ColliderOf(f));
    }
    std::sort(overlapScratch_.begin(), overlapScratch_.end(), BySerial);
}

float PhysicsWorld::CollectRay(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool includeTriggers,
                               const RayStop* stop) {
    SyncColliders();
    hitScratch_.clear();
    const float length = direction.Length();
    const bool pointTest = !(distance > 0.0f) || !(length > 0.0f) || !std::isfinite(length);
    // Normalised one component at a time: a packed divide here picks up
    // whatever sits beside the vector on the stack, which can be very slow.
    Vec2 dir;
    if (!pointTest) {
        const float inverse = 1.0f / length;
        dir.x = direction.x * inverse;
        dir.y = direction.y * inverse;
    }

    const float reach = pointTest ? 0.0f : std::min(distance, kMaxRayLength);
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * reach);
    input.maxFraction = 1.0f;
    float reached = 1.0f;
    if (!pointTest && (input.p2 - input.p1).LengthSquared() > 0.0f) {
        RayWalker walker(world_->GetContactManager().m_broadPhase, hitScratch_, mask, includeTriggers, reach, dir,
                         stop);
        world_->GetContactManager().m_broadPhase.RayCast(&walker, input);
        reached = walker.Reach();
    } else {
        // A point test (a zero-length ray aborts inside Box2D).
        CollectPoint(origin, mask, includeTriggers);
        for (Collider* c : overlapScratch_) {
            RaycastHit hit;
            hit.HitCollider = c;
            hit.Point = origin;
            hit.Normal = -dir;
            hitScratch_.push_back(hit);
        }
    }
    std::sort(hitScratch_.begin(), hitScratch_.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.HitCollider->Serial() < b.HitCollider->Serial();
    });
    return reached;
}

size_t PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit> out,
                             bool includeTriggers) {
    ++queryCount_;
    CollectRay(origin, direction, distance, mask, includeTriggers);
    const size_t n = std::min(out.size(), hitScratch_.size());
    std::copy_n(hitScratch_.begin(), n, out.begin());
    return n;
}

size_t PhysicsWorld::RayCastToStop(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                   std::span<RaycastHit> out, const RayStop& stop, bool includeTriggers) {
    ++queryCount_;
    CollectRay(origin, direction, distance, mask, includeTriggers, &stop);
    const size_t n = std::min(out.size(), hitScratch_.size());
    std::copy_n(hitScratch_.begin(), n, out.begin());
    return n;
}

std::span<const RaycastHit> PhysicsWorld::RayCastToStop(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                        RayMemo& memo, const RayStop& stop, bool includeTriggers) {
    SyncColliders();
    if (memo.valid_ && memo.world_ == this && memo.origin_ == origin && memo.direction_ == direction &&
        memo.distance_ == distance && memo.mask_ == mask && memo.includeTriggers_ == includeTriggers &&
        memo.stopKey_ == stop.Key() && !ChangedSince(memo.seen_, memo.region_, mask)) {
        memo.seen_ = ChangeCount();
        ++rememberedCount_;
        return memo.Hits();
    }
    ++queryCount_;
    const float reached = CollectRay(origin, direction, distance, mask, includeTriggers, &stop);
    memo.hits_.assign(hitScratch_.begin(), hitScratch_.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(memo.capacity_, hitScratch_.size())));
    memo.valid_ = true;
    memo.world_ = this;
    memo.origin_ = origin;
    memo.direction_ = direction;
    memo.distance_ = distance;
    memo.mask_ = mask;
    memo.includeTriggers_ = includeTriggers;
    memo.stopKey_ = stop.Key();
    memo.seen_ = ChangeCount();
    // The stretch of the ray the walk looked at, widened a little for the
    // rounding of the shape tests: a change outside it cannot touch a hit
    // up to the stop.
    const float length = direction.Length();
    const bool pointTest = !(distance > 0.0f) || !(length > 0.0f) || !std::isfinite(length);
    const Vec2 end = pointTest ? origin
                               : origin + direction * (std::min(distance, kMaxRayLength) * reached / length);
    constexpr float kSlack = 1.0e-3f;
    memo.region_[0] = std::min(origin.x, end.x) - kSlack;
    memo.region_[1] = std::min(origin.y, end.y) - kSlack;
    memo.region_[2] = std::max(origin.x, end.x) + kSlack;
    memo.region_[3] = std::max(origin.y, end.y) + kSlack;
    return memo.Hits();
}

std::optional<RaycastHit> PhysicsWorld::RayCastFirst(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                     bool includeTriggers) {
    ++queryCount_;
    CollectRay(origin, direction, distance, mask, includeTriggers);
    if (hitScratch_.empty()) return std::nullopt;
    return hitScratch_.front();
}

size_t PhysicsWorld::CopyOverlaps(std::span<Collider*> out) const {
    const size_t n = std::min(out.size(), overlapScratch_.size());
    std::copy_n(overlapScratch_.begin(), n, out.begin());
    return n;
}

size_t PhysicsWorld::OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider*> out, bool includeTriggers) {
    ++queryCount_;
    SyncColliders();
    CollectPoint(point, mask, includeTriggers);
    return CopyOverlaps(out);
}

namespace {

void CollectShape(b2World& world, const b2Shape& shape, const b2Transform& xf, uint32_t mask, bool includeTriggers,
                  std::vector<b2Fixture*>& fixtures, std::vector<Collider*>& out) {
    out.clear();
    fixtures.clear();
    FixtureQuery query(fixtures);
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    world.QueryAABB(&query, box);
    for (b2Fixture* f : fixtures) {
        if (!Accepts(f, mask, includeTriggers)) continue;
        if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(ColliderOf(f));
    }
    std::sort(out.begin(), out.end(), BySerial);
}

}  // namespace

size_t PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask, std::span<Collider*> out,
                                bool includeTriggers) {
    const Vec2 half{0.5f * std::fabs(size.x), 0.5f * std::fabs(size.y)};
    if (!(half.x > 0.0f) && !(half.y > 0.0f)) return OverlapPoint(center, mask, out, includeTriggers);
    ++queryCount_;
    SyncColliders();
    b2PolygonShape box;
    box.SetAsBox(std::max(half.x, kMinHalfExtent), std::max(half.y, kMinHalfExtent));
    box.m_radius = 0.0f;  // the query box is exact, no skin
    double s = 0.0;
    double c = 1.0;
    SinCosDegrees(static_cast<double>(angle), s, c);
    b2Transform xf;
    xf.p = ToB2(center);
    xf.q.s = static_cast<float>(s);
    xf.q.c = static_cast<float>(c);
    CollectShape(*world_, box, xf, mask, includeTriggers, fixtureScratch_, overlapScratch_);
    return CopyOverlaps(out);
}

size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider*> out,
                                   bool includeTriggers) {
    if (!(radius > 0.0f)) return OverlapPoint(center, mask, out, includeTriggers);
    ++queryCount_;
    SyncColliders();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.SetIdentity();
    xf.p = ToB2(center);
    CollectShape(*world_, circle, xf, mask, includeTriggers, fixtureScratch_, overlapScratch_);
    return CopyOverlaps(out);
}

}  // namespace qv
