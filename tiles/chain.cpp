/*
 * Extends one solid link out of a block and pushes the tile at its tip. A top landing calls Shift,
 * which asks CanShift and then runs UpdatePush for the tile alongside Increase for the length.
 * UpdateLinks, called from OnUpdate, copies the length and the block's position onto the link, so
 * the link's own size can trail the length until then. Tip lookups go by the link's size. CanMove
 * and CanShift call each other from block to block, which tests a whole row of chains.
 */
#include "tiles/chain.h"

#include <algorithm>
#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/chain_child.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

namespace {


BaseTile* TileAt(const PlayContext& ctx, Vec2i cell) {
    GameMapSimulator* sim = GameMap::CurrentSimulator(ctx);
    return sim != nullptr ? sim->Get(cell) : nullptr;
}

// An empty cell is not solid, nor is a tile whose layer lies outside the ForChain mask; the chain
// neither stops for such a cell nor pushes what is in it.
bool IsChainSolid(const BaseTile* t) {
    return t != nullptr && LayerMask::IsInclude(t->Object().Layer(), LayerMask::ForChain());
}

}  // namespace

void Chain::OnCreated() {
    BaseBlock::OnCreated();
    pointSprite = SpriteSlots::Find(Object(), "pointSprite");
}

void Chain::OnStart() {
    BaseBlock::OnStart();
    // Links from an earlier start go back before slot 0 is overwritten, or the chain would lose
    // its only pointer to them.
    ReleaseLinks();
    auto& link = Objects::Obtain<ChainChild>(Ctx(), nullptr);
    link.Set(*this, Direction());
    link.Place(Position() + Direction().ToFloat() * 0.5f);
    link.SetSize(0.0f, false);
    children[0] = &link;
    // Recording the scale now keeps UpdateLinks from seeing a change and aiming the link a second
    // time.
    lastScale = Object().LocalScale();
    UpdateLinks();
}

void Chain::OnReset() {
    BaseBlock::OnReset();
    length = 0.0f;
    ReleaseLinks();
    splitData = {};
}

void Chain::OnRelease() {
    // The link is not a scene child of the chain, so the chain has to hand it back itself.
    ReleaseLinks();
    BaseBlock::OnRelease();
}

void Chain::ReleaseLinks() {
    for (ChainChild*& link : children) {
        if (link == nullptr) continue;
        ChainChild* l = link;
        // The slot is emptied before Release, so nothing that Release sets off can reach the link
        // through the array.
        link = nullptr;
        l->Release();
    }
}

void Chain::OnSetDirection() {
    BaseBlock::OnSetDirection();
    if (pointSprite != nullptr) {
        pointSprite->Object().SetLocalRotation(VectorExtensions::AngleZ(Vec2{0.0f, 1.0f}, Direction().ToFloat()));
    }
}

void Chain::OnUpdate(float deltaTime) {
    BaseBlock::OnUpdate(deltaTime);
    UpdateLinks();
}

void Chain::UpdateLinks() {
    ChainChild* link = children[0];
    if (link == nullptr) return;
    const Vec2 dir = Direction().ToFloat();
    const Vec2 from = Position() + dir * 0.5f;
    // A block at (2, 0) facing up with length 2 gives a segment from (2, 0.5) to (2, 2.5).
    splitData[0] = {from, from + dir * length, this, nullptr};
    childCount = 1;
    if (Object().LocalScale() != lastScale || link->LinkDirection() != Direction()) {
        link->Set(*this, Direction());
        // SetSize ignores an unchanged value, so dropping to 0 makes the call below write a
        // non-zero length to the collider and sprite again.
        link->SetSize(0.0f, false);
        lastScale = Object().LocalScale();
    }
    // The link is not a scene child of the chain, so a mirrored chain does not
    // mirror it: it is re-aimed along the new facing above and never flipped.
    const float size = splitData[0].Magnitude();
    link->SetSize(size, false);
    if (link->Position() != from) link->Place(from);
    for (size_t i = 1; i < children.size(); ++i) {
        if (children[i] == nullptr) continue;
        ChainChild* extra = children[i];
        children[i] = nullptr;
        extra->Release();
    }
}

ChainChild* Chain::LastChild() const {
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i] != nullptr) return children[i];
    }
    return nullptr;
}

Vec2i Chain::LastChildLocalDirection() const {
    const ChainChild* last = LastChild();
    return last != nullptr ? last->LinkDirection() : Direction();
}

// Gives the highest filled slot plus one, so an empty slot below it would be counted too.
int Chain::ChildCount() const {
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i] != nullptr) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Lies 0.001 past the start of the link, or at the block's centre when there is no link.
Vec2 Chain::RaycastPosition() const {
    const ChainChild* first = children[0];
    return first != nullptr ? first->Position() + first->LinkDirection().ToFloat() * Padding : Position();
}

void Chain::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    BaseBlock::OnCollisionEnterPlayerTop(ball, normal);
    Shift().Forget();
}

// Without a link the answer is no. The probe lies half a cell past the tip: a link from (2, 0.5)
// of size 1 ends at (2, 1.5), so cell (2, 2) is looked up. A cell with nothing solid lets the
// chain grow; otherwise the tile's own CanMove decides.
Chain::ShiftResult Chain::CanShift() {
    ShiftResult r;
    const ChainChild* last = LastChild();
    if (last == nullptr) return r;
    const Vec2i dir = last->LinkDirection();
    const Vec2 end = last->Position() + dir.ToFloat() * last->Size();
    BaseTile* t = TileAt(Ctx(), VectorExtensions::RoundToInt(end + dir.ToFloat() * 0.5f));
    r.can = IsChainSolid(t) ? t->CanMove(dir.ToFloat()) : true;
    return r;
}

BaseTile* Chain::GetNextTileOfLastChain() {
    const ChainChild* last = LastChild();
    if (last == nullptr) return nullptr;
    const Vec2i dir = last->LinkDirection();
    const Vec2 end = last->Position() + dir.ToFloat() * last->Size();
    BaseTile* t = TileAt(Ctx(), VectorExtensions::RoundToInt(end + dir.ToFloat() * 0.5f));
    return IsChainSolid(t) ? t : nullptr;
}

Task<bool> Chain::Shift() {
    if (CanShift().can) {
        // Both tasks advance by the same step and Speed, which keeps the tile against the tip. The
        // push must find its tile before the link grows, since the lookup uses the link's size.
        UpdatePush(LastChildLocalDirection()).Forget();
        co_await Increase(1.0f);
        // Applies the final length at once, so a landing before the next OnUpdate measures from
        // the full tip.
        UpdateLinks();
    }
    co_return true;
}

Task<> Chain::UpdatePush(Vec2i dir) {
    const CancellationToken token = Token();
    BaseTile* t = GetNextTileOfLastChain();
    if (t == nullptr) co_return;
    // A chain facing the same way takes its link along when it moves, so the tile at that link's
    // tip has to move as well, and so on down the row.
    if (auto* chain = dynamic_cast<Chain*>(t); chain != nullptr && chain->Direction() == dir) {
        chain->UpdatePush(dir).Forget();
    }
    const Vec2 start = t->Position();
    float moved = 0.0f;
    while (moved < 1.0f) {
        co_await TimeTask::WaitForFixedUpdate(token);
        moved = std::min(moved + TilePhysics::FixedStep(Object()) * Speed, 1.0f);
        // Working from the start position, not adding up small moves, ends the tile one full cell
        // on. With a step of 0.02, moved grows by 0.12 and the ninth step is cut from 1.08 to 1.
        t->SetPositionWithEvent(start + dir.ToFloat() * moved);
    }
}

Task<> Chain::Increase(float value) {
    const CancellationToken token = Token();
    float increased = 0.0f;
    const float origin = length;
    while (increased < value) {
        co_await TimeTask::WaitForFixedUpdate(token);
        increased = std::min(increased + TilePhysics::FixedStep(Object()) * Speed, value);
        length = origin + increased;
    }
}

// Casts from 0.45 to 0.95 cells out from the centre, against the chain link mask. The chain's own
// link is skipped and any other hit blocks; without a physics world nothing does.
bool Chain::OnCanMove(Vec2 dir) {
    PhysicsWorld* world = Object().GetScene() != nullptr ? Object().GetScene()->Physics() : nullptr;
    if (world == nullptr) return true;
    const size_t n = world->RayCast(Position() + dir * 0.45f, dir, 0.5f, LayerMask::ChainChildMask, tempHit2Ds);
    for (size_t i = 0; i < n; ++i) {
        const Collider* c = tempHit2Ds[i].HitCollider;
        if (c == nullptr) continue;
        if (children[0] == nullptr || &c->Object() != &children[0]->Object()) return false;
    }
    return true;
}

bool Chain::CanMove(Vec2 dir) {
    if (!OnCanMove(dir)) return false;
    const Vec2i d = VectorExtensions::RoundToInt(dir);
    // A chain-solid tile against the face it would move into holds the chain,
    // also when it would move along its own link.
    if (IsChainSolid(TileAt(Ctx(), TilePosition() + d))) return false;
    // Moving along its own link also moves the tip, so the cell past the tip must be free or its
    // tile able to give way.
    if (children[0] != nullptr && d == children[0]->LinkDirection()) return CanShift().can;
    return true;
}

void Chain::WriteState(StateFields& fields) const {
    fields.Float("length", length);
    fields.Int("links", ChildCount());
}

}  // namespace qv
