/*
 * Links two portals of one colour at start and sends whatever enters one out of the other.
 * Contacts and triggers lead to MoveObjectToWayout, which works out position and velocity from the
 * two mouth directions; MoveTileToWayout is the cell-based counterpart and hands red-bounce blocks
 * to the former. Both use ApplyDirection for facing and end by calling OnPortal on the target. The
 * shared state is wayOut: it is null before OnStart, after OnRelease and when no partner exists,
 * so each path tests it first.
 */
#include "tiles/portal.h"

#include <cmath>

#include "core/game_map.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "tiles/chain.h"
#include "tiles/chain_child.h"
#include "tiles/sprite_slots.h"

namespace qv {

namespace {

// Kinds whose facing follows the exit when a portal carries them (the
// falling block and the red bouncing block).
bool TurnsWithPortal(BaseObject& obj) {
    BaseTile* tile = obj.AsTile();
    if (tile == nullptr) return false;
    return tile->Kind() == TileKind::Drop || tile->Object().Layer() == LayerMask::RedBounce;
}

}  // namespace

void Portal::OnCreated() {
    BaseBlock::OnCreated();
    spriteRenderer = SpriteSlots::Find(Object(), "spriteRenderer");
}

void Portal::OnStart() {
    BaseBlock::OnStart();
    // The partner is the other portal of the same colour (the editor keeps two per colour).
    wayOut = nullptr;
    // There is no break, so with several matches the last one listed becomes the partner. With
    // none, wayOut stays null and the mouth behaves like the solid faces.
    for (BaseTile* t : GameMap::GetObjectsWithTag(Ctx(), "Portal")) {
        auto* other = dynamic_cast<Portal*>(t);
        if (other == nullptr || other == this || other->color != color) continue;
        wayOut = other;
    }
    UpdateSprite();
}

void Portal::OnRelease() {
    BaseBlock::OnRelease();
    // The link belongs to one level: a pooled copy must not reach into the next.
    wayOut = nullptr;
}

void Portal::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    // Exactly 1 is red; any other value blue.
    if (property == Property::Color) color = value == 1.0 ? Color::Red : Color::Blue;
    UpdateSprite();
}

void Portal::UpdateSprite() {
    if (spriteRenderer != nullptr) SpriteSlots::SetSprite(*spriteRenderer, color == Color::Red ? "PortalRed" : "PortalBlue");
}

void Portal::OnCollisionEnter(const Collision& collision) {
    if (collision.OtherCollider == nullptr) return;
    // Chain links lie across portals without touching them.
    if (collision.OtherCollider->Object().Layer() == LayerMask::ChainChild) return;
    const Vec2 dir = Direction().ToFloat();
    // The normal has to point against the mouth direction: for a mouth facing (0,1) only a normal
    // of (0,-1) sums to zero. The tiny tolerance absorbs float error, and a contact on another
    // face falls through to the block handling.
    if (wayOut != nullptr && (collision.Normal + dir).Length() <= 0.00001f) {
        // A contact on the mouth is never a block contact.
        auto* obj = collision.OtherCollider->Object().GetComponent<BaseObject>();
        if (obj == nullptr || !obj->CanEnterPortal()) return;
        // PreVelocity is used instead of the current velocity, which the contact may already have
        // changed. Only an object moving into the mouth is carried; one sliding along it has a dot
        // product of 0 and stays.
        if (Vec2::Dot(obj->PreVelocity(), dir) < 0.0f) MoveObjectToWayout(*obj, false);
        return;
    }
    BaseBlock::OnCollisionEnter(collision);
}

void Portal::OnTriggerEnterOther(BaseObject* obj) {
    BaseBlock::OnTriggerEnterOther(obj);
    // No normal is tested here, so the velocity check inside MoveObjectToWayout is what keeps an
    // object that is moving out from being sent back.
    if (obj != nullptr && obj->CanEnterPortal()) MoveObjectToWayout(*obj, false);
}

void Portal::MoveObjectToWayout(BaseObject& target, bool ignoreDot) {
    if (wayOut == nullptr) return;
    const Vec2i d = Direction();
    const Vec2i e = wayOut->Direction();
    const float angle = VectorExtensions::AngleZ(d.ToFloat(), e.ToFloat());
    Vec2 v = target.PreVelocity();
    // A dot product of exactly 0 passes, so an object at rest can still be carried.
    if (Vec2::Dot(v, d.ToFloat()) > 0.0f && !ignoreDot) return;

    const bool same = e == d;
    const bool opposite = e == -d;
    const Vec2 a = target.PrePosition() - Position();
    Vec2 offset;
    // Both mouths lie on the x axis. Facing the same way, (1,0) and (1,0), an offset of (0.9,0.2)
    // becomes (0.9,-0.2) and a velocity of (-3,1) becomes (3,1). Facing opposite ways, the offset
    // becomes (-0.9,0.2) and the velocity is kept, since moving into one mouth is already moving
    // out of the other. The y branch below does the same with the axes swapped.
    if (d.x != 0 && (same || opposite)) {
        if (same) {
            offset = {a.x, -a.y};
            v.x = -v.x;
        } else {
            offset = {-a.x, a.y};
        }
    } else if (d.y != 0 && (same || opposite)) {
        if (same) {
            offset = {-a.x, a.y};
            v.y = -v.y;
        } else {
            offset = {a.x, -a.y};
        }
    } else {
        // For mouths at right angles, the turn that takes d onto e is applied to both vectors. The
        // velocity is negated too, because it pointed into d and must point out along e: with d
        // (1,0) and e (0,1), (-3,0) turns to (0,-3) and leaves as (0,3).
        offset = VectorExtensions::AngleAxis(angle, a);
        v = -VectorExtensions::AngleAxis(angle, v);
    }

    target.SetPosition(wayOut->Position() + offset);
    // The object is about to receive one step of gravity: take it off now.
    Engine* engine = Engine::Of(Object());
    if (engine != nullptr) {
        const float dt = static_cast<float>(engine->GetTime().FixedDeltaTime());
        // With gravity (0,-10), scale 1 and a step of 0.02 this adds 0.2 to v.y, which the coming
        // step takes away again, so the object keeps its exit speed.
        v = v - engine->Physics().Gravity() * (target.GravityScale() * dt);
    }
    target.SetVelocity(v);
    if (TurnsWithPortal(target)) {
        if (BaseTile* tile = target.AsTile()) ApplyDirection(*tile);
    }
    target.OnPortal(*this);
}

void Portal::MoveTileToWayout(BaseTile& target) {
    if (wayOut == nullptr) return;
    // Red-bounce blocks move by physics and keep their offset and speed. ignoreDot is true so that
    // the direction of their velocity cannot refuse the move.
    if (target.Object().Layer() == LayerMask::RedBounce) {
        MoveObjectToWayout(target, true);
        return;
    }
    // Other tiles land on a whole cell: a partner at (5,2) facing (0,1) puts the tile at (5,3).
    target.SetPosition(wayOut->Position() + wayOut->Direction().ToFloat());
    ApplyDirection(target);
    target.OnPortal(*this);
}

void Portal::ApplyDirection(BaseTile& target) {
    if (wayOut == nullptr) return;
    const Vec2i d = Direction();
    const Vec2i e = wayOut->Direction();
    if (e == d) {
        target.SetFlip(true, true);
        return;
    }
    // Going straight through changes nothing for a tile that faces across the line of travel.
    if (e == -d && VectorExtensions::IsPerpendicular(target.Direction(), d)) return;
    // The angle runs from -d, the way into this mouth, to e, the way out of the partner. Rounding
    // removes float noise so that facings stay on whole degrees.
    const float angle = RoundHalfEven(VectorExtensions::AngleZ((-d).ToFloat(), e.ToFloat()));
    target.Rotate(angle);
}

bool Portal::OnCanMove(Vec2 dir) {
    PhysicsWorld* world = Object().GetScene() != nullptr ? Object().GetScene()->Physics() : nullptr;
    if (world == nullptr) return true;
    const Vec2i d = Direction();
    // The ray covers 0.45 to 0.95 from the centre, just enough to find a chain link lying at the
    // mouth.
    const auto hit = world->RayCastFirst(Position() + d.ToFloat() * 0.45f, d.ToFloat(), 0.5f, LayerMask::ChainChildMask);
    if (!hit || hit->HitCollider == nullptr) return true;
    auto* link = hit->HitCollider->Object().GetComponent<ChainChild>();
    if (link == nullptr || link->SuperOwner() == nullptr) return true;
    const Vec2i move = VectorExtensions::RoundToInt(dir);
    const Vec2i ld = link->LinkDirection();
    // Only a move in the mouth direction, with the link lying along that same line, can be
    // refused. Any other move is allowed at once.
    if ((ld != move && ld != -move) || d != move) return true;
    BaseTile* next = link->SuperOwner()->GetNextTileOfLastChain();
    return next == nullptr || dynamic_cast<Portal*>(next) != nullptr;
}

int Portal::GetReflectionAngles(Vec2i input, Outputs& output) {
    // A beam enters only when it travels straight against the mouth direction. Returning 0 means
    // that no output was written.
    if (wayOut == nullptr || input != -Direction()) return 0;
    output[0] = wayOut->Direction();
    return 1;
}

Vec2 Portal::GetReflectionPosition() {
    if (wayOut == nullptr) return Position();
    // This is the middle of the partner's face opposite its mouth: at (5,2) facing (0,1) it gives
    // (5,1.5).
    return wayOut->Position() - wayOut->Direction().ToFloat() * 0.5f;
}

void Portal::WriteState(StateFields& fields) const {
    fields.Text("color", color == Color::Red ? "Red" : "Blue");
    if (wayOut != nullptr) {
        fields.Cell("partner", wayOut->TilePosition());
    } else {
        fields.None("partner");
    }
}

}  // namespace qv
