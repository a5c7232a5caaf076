/*
 * Measures one straight piece of a beam and continues it at reflectors. Each step a segment casts
 * two parallel rays, takes the nearer blocking hit and sets its length from it. If the hit
 * changed, the old follow-ons are released and a reflector is asked for new directions, each of
 * which may get a new segment. The step then runs through the follow-ons, so a whole chain is
 * updated from its root in one pass. hitData remembers the last hit and its reflector, which is
 * told when the beam leaves.
 */
#include "tiles/laser_child.h"

#include <cmath>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/audio.h"
#include "mapdata/color_table.h"
#include "tiles/ball_push.h"
#include "tiles/laser.h"
#include "tiles/sprite_slots.h"
#include "tiles/transparent_star_switch.h"

namespace qv {

namespace {

PhysicsWorld* WorldOf(const SceneObject& object) {
    return object.GetScene() != nullptr ? object.GetScene()->Physics() : nullptr;
}

BaseObject* ObjectOf(const RaycastHit& hit) {
    return hit.HitCollider != nullptr ? hit.HitCollider->Object().GetComponent<BaseObject>() : nullptr;
}

bool IsStarSwitch(const RaycastHit& hit) {
    return hit.HitCollider != nullptr && hit.HitCollider->Object().Layer() == LayerMask::TransparentStarSwitch;
}

// The first hit that stops a beam: star switches let it through, and a
// segment never stops on the reflector it comes out of.
const RaycastHit* FirstStop(std::span<const RaycastHit> hits, const BaseObject* skip) {
    // Relies on the hits being ordered nearest first. The result points into the caller's buffer
    // and is valid only as long as that is.
    for (const RaycastHit& h : hits) {
        if (IsStarSwitch(h)) continue;
        if (skip != nullptr && ObjectOf(h) == skip) continue;
        return &h;
    }
    return nullptr;
}

// Angles are taken from up because a segment's length runs along its local y axis.
float AngleFromUp(Vec2i dir) { return VectorExtensions::AngleZ(Vec2{0.0f, 1.0f}, dir.ToFloat()); }

// The colliders FirstStop would stop at: a beam's rays are read only up to
// the first of them, so their walk may end there.
class BeamStop final : public PhysicsWorld::RayStop {
public:
    explicit BeamStop(const BaseObject* skip) : RayStop(skip), skip_(skip) {}
    bool Stops(const Collider& collider) const override {
        // Must skip the same colliders as FirstStop. If the walk ended at one that FirstStop
        // passes over, the real blocker behind it would be missing from the hits.
        if (collider.Object().Layer() == LayerMask::TransparentStarSwitch) return false;
        return skip_ == nullptr || collider.Object().GetComponent<BaseObject>() != skip_;
    }

private:
    const BaseObject* skip_;
};

}  // namespace

// Only the size is copied beyond the base. The ray buffers, follow-ons, last hit and source links
// belong to one segment and start afresh in the copy.
LaserChild::LaserChild(const LaserChild& other) : Cloneable<LaserChild, BaseChildObject>(other), size(other.size) {}

void LaserChild::OnCreated() {
    BaseChildObject::OnCreated();
    sprite = SpriteSlots::Find(Object(), "sprite");
    boxCollider2D = dynamic_cast<BoxCollider*>(collider_);
    // The width comes from the collider once; SetSize changes only the length.
    if (boxCollider2D != nullptr) size.x = boxCollider2D->Size().x;
}

void LaserChild::OnObtain() {
    BaseChildObject::OnObtain();
    leftRay.Forget();
    rightRay.Forget();
    // A segment may have been used before, so links from its earlier use are dropped before Set
    // and Place give it a new role.
    children.clear();
    hitData = {};
    source_ = nullptr;
    sourceObject_ = nullptr;
    SetSize(0.0f);
}

void LaserChild::OnRelease() {
    // Runs while the owner and source links are still set, so the reflector's exit call sees the
    // segment intact.
    ReleaseFollowOns();
    superOwner = nullptr;
    source_ = nullptr;
    sourceObject_ = nullptr;
    BaseChildObject::OnRelease();
}

void LaserChild::Set(Laser& laser, Vec2i direction, LaserColor c) {
    superOwner = &laser;
    color = c;
    direction_ = direction;
    // Roots are set again every step: turn the segment only when its
    // direction changed (turning a body re-synchronises its fixtures).
    const float angle = AngleFromUp(direction);
    if (Object().Rotation() != angle) {
        // Object and body are turned together, so the picture and the collider agree.
        Object().SetRotation(angle);
        if (body_ != nullptr) body_->SetRotation(angle);
    }
    if (sprite != nullptr) SpriteSlots::SetColor(*sprite, c == LaserColor::Red ? ColorTable::Red : ColorTable::Blue);
}

void LaserChild::Place(Vec2 position) {
    const float angle = AngleFromUp(direction_);
    if (Object().Rotation() != angle) {
        Object().SetRotation(angle);
        if (body_ != nullptr) body_->SetRotation(angle);
    }
    if (Position() != position) SetPositionForce(position);
}

void LaserChild::SetSize(float value) {
    // Skips the collider and sprite work when a beam keeps its length from step to step.
    if (size.y == value) return;
    size.y = value;
    if (boxCollider2D != nullptr) {
        boxCollider2D->SetSize({size.x, value});
        // Keeps the near end half a cell behind the position, whatever the length. A length of 4
        // gives an offset of 1.5, so the box runs from -0.5 to 3.5.
        boxCollider2D->SetOffset({0.0f, (value - 1.0f) * 0.5f});
    }
    if (sprite != nullptr) sprite->SetSize({size.x, value});
}

LaserChild& LaserChild::CreateChild(Vec2 position, Vec2i direction, Laser& laser) {
    LaserChild& child = laser.ObtainChild();
    // The laser supplies the segment, but this list decides who steps and releases it.
    children.push_back(&child);
    child.Set(laser, direction, color);
    child.Place(position);
    // The real length is measured later in the same pass, when the parent steps its follow-ons.
    child.SetSize(0.0f);
    return child;
}

void LaserChild::ReleaseFollowOns() {
    // Works on a copy with the member list already empty, so the loop does not depend on that list
    // while segments are being released.
    const std::vector<LaserChild*> list = children;
    children.clear();
    for (LaserChild* c : list) c->Release();
    hitData.valid = false;
    hitData.hit = {};
    if (ILaserReflectionHandler* h = hitData.handler) {
        // Cleared before the call, so a second release does not report the same exit again.
        hitData.handler = nullptr;
        h->OnExitLaser(*this);
    }
}

float LaserChild::GetDefaultDistance(const PlayContext& ctx, Vec2 pos, Vec2i dir) {
    GameMap* map = GameMap::Instance(ctx);
    const Vec2 mapSize = map != nullptr ? map->Size().ToFloat() : Vec2{};
    const Vec2 d = dir.ToFloat();
    // The length of the componentwise product: the way left to the map's far
    // edge when running right or up, to the near edge otherwise.
    const Vec2 rest = (dir == Vec2i{1, 0} || dir == Vec2i{0, 1}) ? mapSize - pos : pos;
    // On a 20 by 10 map a beam at (4,3) gets 20 - 4 = 16 running right and 4 running left; the
    // other axis is multiplied by zero.
    return Vec2{d.x * rest.x, d.y * rest.y}.Length();
}

float LaserChild::CalcDistance(const PlayContext& ctx, Vec2 pos, Vec2i dir, const BaseObject* skip) {
    GameMap* map = GameMap::Instance(ctx);
    PhysicsWorld* world = map != nullptr ? WorldOf(map->Object()) : nullptr;
    const Vec2 d = dir.ToFloat();
    const BeamStop stop(skip);
    std::array<RaycastHit, HitCapacity> tempHits{};
    const size_t n =
        world != nullptr ? world->RayCastToStop(pos - d * 0.49f, d, RayLength, LayerMask::ForLaser(), tempHits, stop) : 0;
    // With nothing in the way the beam runs 3 cells past the map's edge.
    if (n == 0) return GetDefaultDistance(ctx, pos, dir) + 3.0f + Padding;
    const RaycastHit* h = FirstStop({tempHits.data(), n}, skip);
    return h != nullptr ? h->Distance + Padding : Padding;
}

const RaycastHit* LaserChild::FirstBlocking(std::span<const RaycastHit> hits) const {
    return FirstStop(hits, sourceObject_);
}

void LaserChild::OnLateFixedUpdate(float deltaTime) {
    PhysicsWorld* world = WorldOf(Object());
    if (world == nullptr || superOwner == nullptr) return;
    // A follow-on segment moves with the reflector it comes out of.
    if (sourceObject_ != nullptr) Place(sourceObject_->Position() + sourceOffset_);

    const Vec2 d = direction_.ToFloat();
    const Vec2 p = Position();
    // The beam's right-hand side; for a beam running up it is (1,0).
    const Vec2 s = VectorExtensions::RotateCW(direction_).ToFloat();
    // Only the hits up to the first one that stops the beam are read below.
    const BeamStop stop(sourceObject_);
    // The rays run 0.013 to either side of the axis and start 0.49 behind the position, just
    // inside the segment's near end at 0.5.
    const std::span<const RaycastHit> leftHits =
        world->RayCastToStop(p - d * 0.49f - s * 0.013f, d, RayLength, LayerMask::ForLaser(), leftRay, stop);
    const std::span<const RaycastHit> rightHits =
        world->RayCastToStop(p - d * 0.49f + s * 0.013f, d, RayLength, LayerMask::ForLaser(), rightRay, stop);

    // Unlike FirstBlocking, this search does not pass over star switches. A switch is therefore
    // triggered only when it is the first thing on the left ray, the source reflector aside, and
    // one behind a wall is not.
    const RaycastHit* firstLeft = nullptr;
    for (const RaycastHit& h : leftHits) {
        if (sourceObject_ != nullptr && ObjectOf(h) == sourceObject_) continue;
        firstLeft = &h;
        break;
    }
    if (firstLeft != nullptr && IsStarSwitch(*firstLeft)) {
        if (auto* star = firstLeft->HitCollider->Object().GetComponent<TransparentStarSwitch>()) star->OnTriggerStayRaycast();
    }

    const RaycastHit* l = FirstBlocking(leftHits);
    const RaycastHit* r = FirstBlocking(rightHits);
    // Either ray alone can end the beam; at equal distance the left one is taken.
    const RaycastHit* hit = l == nullptr ? r : (r == nullptr ? l : (r->Distance < l->Distance ? r : l));

    if (hit == nullptr) {
        SetSize(GetDefaultDistance(Ctx(), p, direction_) + 3.0f + Padding);
        // Also forgets the last hit, so the next blocker counts as new.
        ReleaseFollowOns();
    } else if (!(hitData.valid && hitData.hit.HitCollider == hit->HitCollider && hitData.hit.Point == hit->Point &&
                 hitData.hit.Distance == hit->Distance)) {
        // A copy, because the pointer leads into the ray buffers, which the next cast fills again,
        // while hitData has to last until then. An unchanged hit never gets here, and its
        // follow-ons are kept.
        const RaycastHit found = *hit;
        // Comes before the new reflector is asked, so the old one has had its exit call and the
        // list starts empty.
        ReleaseFollowOns();
        SetSize(found.Distance + Padding);
        BaseObject* obj = ObjectOf(found);
        auto* reflector = dynamic_cast<ILaserReflectionHandler*>(obj);
        if (reflector != nullptr) {
            const int n = reflector->GetReflectionAngles(direction_, reflectionDirs);
            BaseObject* transform = reflector->GetReflectionTransform();
            for (int i = 0; i < n; ++i) {
                const Vec2i e = reflectionDirs[static_cast<size_t>(i)];
                // A reflection position of (5,5) with an output of (1,0) starts the next segment
                // at (6,5).
                const Vec2 start = reflector->GetReflectionPosition() + e.ToFloat();
                const float t = CalcDistance(Ctx(), start, e, transform);
                // A second segment with the same start and direction is not made. This also ends
                // the chain when reflectors send a beam round in a circle.
                if (superOwner->IsExists(start, e.ToFloat() * t)) continue;
                LaserChild& child = CreateChild(start, e, *superOwner);
                child.source_ = reflector;
                child.sourceObject_ = transform;
                // Stored relative to the reflector, so the segment can follow it on later steps.
                child.sourceOffset_ = transform != nullptr ? start - transform->Position() : Vec2{};
                reflector->OnEnterLaser(*this);
            }
        }
        // Set last, since ReleaseFollowOns above wipes it. The handler is null for a plain
        // blocker, which then gets no exit call.
        hitData.valid = true;
        hitData.hit = found;
        hitData.handler = reflector;
    }

    // A follow-on segment's step changes only its own follow-ons, never this list.
    for (size_t i = 0; i < children.size(); ++i) children[i]->OnLateFixedUpdate(deltaTime);
}

void LaserChild::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    // A red beam kills and skips the bounce and the sound.
    if (IsRed()) {
        ball.Die();
        return;
    }
    BounceOrPushBack(ball, direction, normal, 0.9f);
    Audio::Collision(Ctx());
}

void LaserChild::WriteState(StateFields& fields) const {
    fields.Text("color", color == LaserColor::Red ? "Red" : color == LaserColor::Blue ? "Blue" : "None");
    fields.Cell("direction", direction_);
    fields.Float("length", size.y);
    fields.Int("followOns", static_cast<int64_t>(children.size()));
}

}  // namespace qv
