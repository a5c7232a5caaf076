/*
 * Steps the block when a ball lands on it: MoveTask waits in Hide while the arrow fades, asks
 * GetNextPosition where the step ends and places the block there. The lookup comes after the wait,
 * so it sees the map as it is at the moment of the step. `isTeleporting` stays set for the whole
 * run and makes further landings go unheeded.
 */
#include "tiles/move.h"

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/blackhole.h"
#include "tiles/portal.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

namespace {

Move::Next Stopped(Vec2i from) { return {true, from.ToFloat(), nullptr, false}; }

// A step into `t` by its layer: blocks, elevators, red and red-bounce blocks stop it.
Move::Next ByLayer(const BaseTile* t, Vec2i from, Vec2i direction) {
    if (t != nullptr) {
        const int layer = t->Object().Layer();
        if (layer == LayerMask::RedBounce || layer == LayerMask::Elevator || layer == LayerMask::Red ||
            LayerMask::IsNormal(t)) {
            return Stopped(from);
        }
    }
    return {false, (from + direction).ToFloat(), nullptr, false};
}

}  // namespace

void Move::OnCreated() {
    BaseBlock::OnCreated();
    bodySprite = SpriteSlots::Find(Object(), "bodySprite");
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

float Move::ArrowAlpha() const { return arrowSprite != nullptr ? SpriteSlots::GetColor(*arrowSprite).a : 0.0f; }

// Also undoes what a run cut short can leave behind, namely the flag and a half-faded arrow.
void Move::StopMoving() {
    StopTask();
    isTeleporting = false;
    if (bodySprite != nullptr) SpriteSlots::SetAlpha(*bodySprite, 1.0f);
    if (arrowSprite != nullptr) SpriteSlots::SetAlpha(*arrowSprite, 1.0f);
}

void Move::OnReset() {
    BaseBlock::OnReset();
    StopMoving();
}

void Move::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Color) color = value > 0.0 ? 1 : 0;
    if (arrowSprite != nullptr) {
        const Color paint = color == 1 ? ColorTable::Red : ColorTable::Blue;
        // The present alpha is kept, so a recolour in the middle of a fade does not make the arrow
        // jump.
        SpriteSlots::SetColor(*arrowSprite, paint.WithAlpha(SpriteSlots::GetColor(*arrowSprite).a));
    }
}

void Move::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    BaseBlock::OnCollisionEnterPlayerTop(ball, normal);
    if (isTeleporting) return;
    // StopMoving clears `isTeleporting`, so the flag has to be set after it.
    StopMoving();
    isTeleporting = true;
    MoveTask(Token()).Forget();
}

Task<> Move::MoveTask(CancellationToken token) {
    float r = 0.0f;
    do {
        // Hide returns the time it ran over as a negative number, which shortens the next wait and
        // keeps the average at 0.16 s. With a fixed step of 0.05 s the first wait takes 4 steps
        // and returns -0.04, so the next lasts 0.12 s and takes 3.
        r = co_await Hide(r + HideDuration, token);
        const Next n = GetNextPosition(Ctx(), TilePosition(), Direction(), 0);
        if (n.isStuck) break;
        if (n.portal != nullptr) n.portal->MoveTileToWayout(*this);
        SetPosition(n.position);
    } while (IsFaster());
    isTeleporting = false;
}

Task<float> Move::Hide(float duration, CancellationToken token) {
    const float dt = TilePhysics::FixedStep(Object());
    float left = duration;
    while (left >= 0.0f) {
        if (arrowSprite != nullptr) SpriteSlots::SetAlpha(*arrowSprite, left / duration);
        left -= dt;
        co_await TimeTask::WaitForFixedUpdate(token);
    }
    if (bodySprite != nullptr) SpriteSlots::SetAlpha(*bodySprite, 1.0f);
    if (arrowSprite != nullptr) SpriteSlots::SetAlpha(*arrowSprite, 1.0f);
    co_return left;
}

Move::Next Move::GetNextPosition(const PlayContext& ctx, Vec2i from, Vec2i direction, int continuousBlackhole) {
    GameMapSimulator* sim = GameMap::CurrentSimulator(ctx);
    BaseTile* t = sim != nullptr ? sim->Get(from + direction) : nullptr;
    if (IsPortalAndFaceToFace(t, direction)) {
        auto* portal = dynamic_cast<Portal*>(t);
        if (Portal* exit = portal != nullptr ? portal->Partner() : nullptr) {
            // The step goes on from the exit's cell in the exit's direction. If that way is
            // blocked the result is stuck and the block stays where it is; a route that ends back
            // at `from` is dropped and the portal is judged by its layer.
            Next e = GetNextPosition(ctx, exit->TilePosition(), exit->Direction(), 0);
            if (e.position != from.ToFloat()) {
                e.portal = portal;
                return e;
            }
        }
        return ByLayer(t, from, direction);
    }
    if (auto* hole = dynamic_cast<Blackhole*>(t); hole != nullptr && hole->HasWhitehole()) {
        // Three linked holes in a row are followed; at the fourth the step ends in the cell before
        // it, marked infinite. A fourth hole at (6,2) reached along (1,0) gives (5,2).
        if (continuousBlackhole >= MaxBlackholeChain) {
            return {false, (hole->TilePosition() - direction).ToFloat(), nullptr, true};
        }
        const Next e = GetNextPosition(ctx, hole->WhiteholeTilePosition(), direction, continuousBlackhole + 1);
        if (e.position != from.ToFloat() || e.isInfinite) return e;
    }
    return ByLayer(t, from, direction);
}

void Move::WriteState(StateFields& fields) const {
    fields.Bool("moving", isTeleporting);
    fields.Bool("faster", IsFaster());
    fields.Float("arrow", ArrowAlpha());
    // While a step is under way: where it would end if it were taken now.
    if (isTeleporting) {
        fields.Point("target", GetNextPosition(Ctx(), TilePosition(), Direction(), 0).position);
    } else {
        fields.None("target");
    }
}

}  // namespace qv
