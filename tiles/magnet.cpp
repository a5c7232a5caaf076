/*
 * Plans and carries out the move of one tile along the magnet's facing. A landing fills `temp` by
 * a ray search (pull) or a cell-by-cell walk (push), which yields the target and a list of
 * straight legs split at portals. MoveTask then works on its own copy in `current`, so a later
 * landing can refill `temp` while a tile is still under way. A target that already carries
 * TileStateMagnet is left alone.
 */
#include "tiles/magnet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/portal.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

namespace {


// A vector too short to have a direction gives zero, which MovePath uses to spot a leg of no
// length.
Vec2 Normalized(Vec2 v) {
    const float len = v.Length();
    return len > 1e-6f ? v * (1.0f / len) : Vec2{};
}

BaseTile* TileOf(const RaycastHit& hit) {
    if (hit.HitCollider == nullptr) return nullptr;
    auto* obj = hit.HitCollider->Object().GetComponent<BaseObject>();
    return obj != nullptr ? obj->AsTile() : nullptr;
}

}  // namespace

void Magnet::OnCreated() {
    BaseBlock::OnCreated();
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

void Magnet::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Color) color = std::lround(value) == 1 ? Color::Red : Color::Blue;
    UpdateArrow();
}

void Magnet::UpdateArrow() {
    if (arrowSprite != nullptr) SpriteSlots::SetColor(*arrowSprite, color == Color::Red ? ColorTable::DeepRed : ColorTable::Blue);
}

void Magnet::OnReset() {
    BaseBlock::OnReset();
    current.Clear();
    temp.Clear();
}

// Once `temp` has a target every further tile is refused, so the push walk takes one tile and
// treats the next solid one as an obstacle.
bool Magnet::IsValidTarget(const BaseTile* tile) const {
    if (temp.target != nullptr || tile == nullptr || tile == this) return false;
    const int layer = tile->Object().Layer();
    if (!LayerMask::IsInclude(layer, LayerMask::ForMagnet())) return false;
    if (layer == LayerMask::Elevator || layer == LayerMask::Red) return false;
    const Collider* c = tile->GetCollider();
    return c == nullptr || c->Enabled();
}

// The target's own cell counts as free, because the tile will have left it before it could meet it
// again.
bool Magnet::IsEmptyTile(const BaseTile* tile) const {
    if (tile == nullptr) return true;
    if (!LayerMask::IsInclude(tile->Object().Layer(), LayerMask::ForMagnet())) return true;
    const Collider* c = tile->GetCollider();
    if (c != nullptr && !c->Enabled()) return true;
    return tile == temp.target;
}

// The search goes outwards from the magnet while the tile travels inwards, so the caller reverses
// the legs. A magnet at (2,0) facing (1,0) that sees a tile at (7,0) stores the leg (7,0) to
// (3,0), the cell in front of the magnet.
void Magnet::FindPullTarget(Vec2 from, Vec2i dir, Portal* firstPortal) {
    if (++walked_ > MaxWalk) return;
    PhysicsWorld* world = Object().GetScene() != nullptr ? Object().GetScene()->Physics() : nullptr;
    if (world == nullptr) return;
    const Vec2 d = dir.ToFloat();
    // The search coming out of a portal starts inside it: that portal is not in the way.
    std::array<RaycastHit, 8> hits{};
    const size_t n = world->RayCast(from + d * 0.51f, d, RayLength, LayerMask::ForMagnet(), hits);
    BaseTile* tile = nullptr;
    for (size_t i = 0; i < n && tile == nullptr; ++i) {
        BaseTile* t = TileOf(hits[i]);
        if (t == nullptr || (hits[i].Distance == 0.0f && dynamic_cast<Portal*>(t) != nullptr)) continue;
        if (hits[i].HitCollider->Object().Layer() == LayerMask::ChainChild) return;  // a chain link blocks the view
        tile = t;
    }
    if (tile == nullptr) return;

    auto* portal = dynamic_cast<Portal*>(tile);
    if (portal != nullptr && portal->Partner() != nullptr && IsPortalAndFaceToFace(portal, dir)) {
        Portal* exit = portal->Partner();
        const Vec2i e = exit->Direction();
        if (portal->TilePosition() == VectorExtensions::RoundToInt(from + d)) {
            // The target will stop in front of the exit.
            FindPullTarget(exit->Position(), e, firstPortal);
            return;
        }
        // The tile arrives at the exit's mouth, jumps to this portal and goes on from its mouth.
        // The next search starts half a cell behind the exit's centre, so that its `from + d` is
        // the exit's mouth, where the farther leg has to end.
        const Vec2 mouth = portal->Position() + portal->Direction().ToFloat() * 0.5f;
        temp.path.push_back({mouth, from + d, exit});
        FindPullTarget(exit->Position() - e.ToFloat() * 0.5f, e, firstPortal != nullptr ? firstPortal : portal);
        return;
    }
    temp.path.push_back({tile->Position(), from + d, nullptr});
    if (IsValidTarget(tile) && tile != firstPortal) temp.target = tile;
}

// The walk goes on after the target is found, to learn where it stops. With the magnet at (0,0)
// facing (1,0), a tile at (2,0) and an obstacle at (6,0), the leg opens at (2,0) and is closed
// with `to` = (5,0).
bool Magnet::FindPushTarget(Vec2 from, Vec2i dir, bool fromPortal, Portal* firstPortal, bool isBreak) {
    if (isBreak) return false;
    const Vec2 d = dir.ToFloat();
    const Vec2i n = VectorExtensions::RoundToInt(from + d);
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    if (sim == nullptr || GameMap::IsOutside(Ctx(), n) || ++walked_ > MaxWalk) {
        if (!temp.path.empty()) temp.path.back().to = from;
        return temp.target != nullptr;
    }
    BaseTile* t = sim->Get(n);
    if (IsEmptyTile(t)) return FindPushTarget(from + d, dir, fromPortal, firstPortal, isBreak);

    auto* portal = dynamic_cast<Portal*>(t);
    if (portal != nullptr && portal->Partner() != nullptr && IsPortalAndFaceToFace(portal, dir)) {
        Portal* exit = portal->Partner();
        const Vec2i e = exit->Direction();
        bool breakWalk = false;
        if (temp.target != nullptr) {
            // The target may enter only if the cell in front of the exit is free. Then the leg
            // runs to 0.49 short of the portal's centre and names the portal for the jump;
            // otherwise it ends a full cell before the portal and the walk is over.
            const bool free = IsEmptyTile(sim->Get(exit->TilePosition() + e));
            if (!temp.path.empty()) {
                temp.path.back().to = portal->Position() - d * (free ? 0.49f : 1.0f);
                temp.path.back().portal = free ? portal : nullptr;
            }
            if (!free) return true;
            temp.path.push_back({exit->Position() + e.ToFloat() * 0.49f, Vec2{}, nullptr});
            // The target is itself the exit it would come out of, so the push is called off: the
            // target is dropped and the next call returns false at once.
            if (temp.target == exit) {
                temp.target = nullptr;
                breakWalk = true;
            }
        }
        return FindPushTarget(exit->Position(), e, true, firstPortal != nullptr ? firstPortal : portal, breakWalk);
    }
    if (IsValidTarget(t) && t != firstPortal) {
        temp.target = t;
        temp.path.push_back({t->Position(), Vec2{}, nullptr});
        return FindPushTarget(from + d, dir, fromPortal, firstPortal, isBreak);
    }
    // An obstacle: the target stops in the last free cell.
    if (!temp.path.empty()) temp.path.back().to = from;
    return temp.target != nullptr;
}

void Magnet::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    BaseBlock::OnCollisionEnterPlayerTop(ball, normal);
    temp.Clear();
    walked_ = 0;
    const bool pull = color == Color::Blue;
    if (pull) {
        FindPullTarget(Position(), Direction(), nullptr);
        std::reverse(temp.path.begin(), temp.path.end());
    } else {
        FindPushTarget(Position(), Direction(), false, nullptr, false);
    }
    if (temp.target == nullptr || temp.target->HasState(TileStateMagnet)) return;
    if (temp.path.empty()) return;
    // A single leg of no length means the tile is already where it would end, such as a pulled
    // tile right next to the magnet.
    if (temp.path.size() <= 1 && Vec2::Distance(temp.path[0].from, temp.path[0].to) < 0.01f) return;
    StopTask();  // a new move replaces a running one
    MoveTask(temp, pull, Token()).Forget();
}

Task<> Magnet::MoveTask(Result data, bool pull, CancellationToken token) {
    current = std::move(data);
    BaseTile* target = current.target;
    target->AddState(TileStateMagnet);
    for (size_t i = 0; i < current.path.size(); ++i) {
        const Result::Path leg = current.path[i];
        // On a pull the leg begins behind a portal, so the jump comes before it; on a push the leg
        // ends at one, so the jump follows it.
        if (pull && leg.portal != nullptr) leg.portal->MoveTileToWayout(*target);
        co_await MovePath(*target, leg, i + 1 == current.path.size());
        co_await TimeTask::WaitForFixedUpdate(token);
        if (!pull && leg.portal != nullptr) leg.portal->MoveTileToWayout(*target);
    }
    target->RemoveState(TileStateMagnet);
}

Task<bool> Magnet::MovePath(BaseTile& target, Result::Path leg, bool isLast) {
    const CancellationToken token = Token();
    target.SetPositionWithEvent(leg.from);
    const Vec2 m = Normalized(leg.to - leg.from);
    // `o` points from the end of the leg back to the tile. The dot product with it stays near 1 on
    // the way and drops to about -1 once the tile has overshot, so a step that jumps over `to`
    // still ends the loop.
    const Vec2 o = Normalized(target.Position() - leg.to);
    const bool z = o == Vec2{};
    GameMap* map = GameMap::Instance(Ctx());
    const Vec2 maxCell = map != nullptr ? (map->Size() - Vec2i{1, 1}).ToFloat() : Vec2{1e6f, 1e6f};
    // Until the target has passed `to` (it is no longer on the side it started from).
    while (!z && Vec2::Dot(Normalized(target.Position() - leg.to), o) > 0.5f) {
        co_await TimeTask::WaitForFixedUpdate(token);
        Vec2 step = m * (MoveSpeed * TilePhysics::FixedStep(Object()));
        const float distance = Vec2::Distance(target.Position(), leg.to);
        // The last cell is slowed down gradually: at distance 0.5 the step is divided by 5, and
        // close to the end by nearly 10.
        if (isLast && distance < 1.0f) step = step / std::max((1.0f - distance) * 10.0f, 1.0f);
        Vec2 next = target.Position() + step;
        next.x = std::clamp(next.x, 0.0f, maxCell.x);
        next.y = std::clamp(next.y, 0.0f, maxCell.y);
        target.SetPositionWithEvent(next);
    }
    // Takes back the overshoot of the last step, so the leg ends exactly on `to`.
    target.SetPositionWithEvent(leg.to);
    co_return true;
}

void Magnet::WriteState(StateFields& fields) const {
    fields.Text("color", color == Color::Red ? "Red" : "Blue");
    // The tile of the latest move (kept after it ends) and whether the magnet
    // holds it now.
    if (current.target != nullptr) {
        fields.Cell("target", current.target->TilePosition());
        fields.Int("targetId", current.target->Id());
    } else {
        fields.None("target");
        fields.None("targetId");
    }
    fields.Bool("holding", current.target != nullptr && current.target->HasState(TileStateMagnet));
    fields.Int("legs", static_cast<int64_t>(current.path.size()));
}

}  // namespace qv
