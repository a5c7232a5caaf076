/*
 * Moves a dagger along a closed list of corners traced around the wall it stands on. OnStart
 * checks the block behind it, traces the outline when that block is solid and the speed is
 * positive, and puts the dagger on the wall's face. OnFixedUpdate then walks from corner to corner
 * while OnUpdate only spins the sprite. path and pathIndex link these steps: a reset rewinds the
 * index but keeps the corners, while obtaining or releasing the tile clears them.
 */
#include "tiles/wall_dagger.h"

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/effect.h"
#include "fx/path_renderer.h"
#include "mapdata/tile_word.h"
#include "tiles/sprite_slots.h"

namespace qv {

namespace {

Vec2i Turn(Vec2i v, float degrees) { return VectorExtensions::RoundToInt(VectorExtensions::Rotate(v, degrees)); }

BaseTile* TileAt(const PlayContext& ctx, Vec2i cell) {
    GameMapSimulator* sim = GameMap::CurrentSimulator(ctx);
    return sim != nullptr ? sim->Get(cell) : nullptr;
}

}  // namespace

void WallDagger::OnCreated() {
    BaseTile::OnCreated();
    sprite = SpriteSlots::Find(Object(), "sprite");
    // Set only when the sprite has an object of its own; otherwise it stays null and turning and
    // spinning are skipped, so the tile itself is never rotated here.
    spriteTransform = sprite != nullptr && &sprite->Object() != &Object() ? &sprite->Object() : nullptr;
    if (spriteTransform != nullptr) {
        const Vec3 p = spriteTransform->LocalPosition();
        spriteTransform->SetLocalPosition(Vec3{p.x, p.y, p.z + 0.001f});
    }
    if (collider_ != nullptr) collider_->SetOffset(Vec2{});
}

void WallDagger::OnObtain() {
    BaseTile::OnObtain();
    path.clear();
    if (sprite != nullptr) SpriteSlots::SetSprite(*sprite, "WallDagger");
}

void WallDagger::ReleasePathRenderer() {
    // Clearing the pointer after the release lets OnReset, OnStart and OnRelease each call this
    // without releasing the same renderer twice.
    if (pathRenderer != nullptr) pathRenderer->ReleaseSelf();
    pathRenderer = nullptr;
}

void WallDagger::OnRelease() {
    BaseTile::OnRelease();
    ReleasePathRenderer();
    path.clear();
}

void WallDagger::TurnSprite(Vec2i dir) {
    if (spriteTransform != nullptr) spriteTransform->SetLocalRotation(Effect::AngleFromUp(dir.ToFloat()));
}

void WallDagger::OnReset() {
    BaseTile::OnReset();
    pathIndex = 0;
    // The mask keeps the table index within 0 to 7.
    TurnSprite(TileWord::Directions[static_cast<size_t>(OriginDirection()) & 7u]);
    if (sprite != nullptr) SpriteSlots::SetSprite(*sprite, "WallDaggerChildReady");
    ReleasePathRenderer();
}

void WallDagger::OnSetDirection() {
    BaseTile::OnSetDirection();
    TurnSprite(LocalDirection());
}

void WallDagger::OnStart() {
    BaseTile::OnStart();
    loopCount = 0;
    speed = GetProperty(Property::Speed);
    ccw = GetProperty(Property::CounterClockWise) > 0.0f;
    const Vec2i cell = TilePosition();
    const Vec2i dir = Direction();
    BaseTile* wall = TileAt(Ctx(), cell - dir);
    const bool solid = LayerMask::IsNormal(wall);
    // The outline is found once per loaded level and kept across restarts.
    if (!solid || path.empty()) path.clear();
    // On a restart with a kept path this returns almost at once: the first probe meets the wall
    // and the second matches the closing test, so no corner is added twice.
    if (solid && speed > 0.0f) FindPaht();
    // Half a cell back towards the wall: cell (3, 5) facing (0, 1) gives (3, 4.5), on the face
    // between the two cells.
    SetPosition(cell.ToFloat() - dir.ToFloat() * 0.5f);
    if (sprite != nullptr) SpriteSlots::SetSprite(*sprite, "WallDaggerChild");
    ReleasePathRenderer();
    pathRenderer = Effect::Path(Ctx());
    if (pathRenderer != nullptr) pathRenderer->Show(path);
}

void WallDagger::FindPaht() {
    const Vec2i cell = TilePosition();
    const Vec2i d = Turn(Direction(), -90.0f);
    FindPath(cell, d, cell, d);
    // A dagger walled in on all four sides never steps and collects just three corners, as the
    // first probe adds none for a wall. This adds the missing one, between the wall behind it and
    // the side it would have come from.
    if (path.size() == 3) path.push_back(cell.ToFloat() - VectorExtensions::Rotate(Direction(), -45.0f) * CornerDistance);
}

// Walks the free cells beside the wall, trying the wall side first, then ahead, the other side and
// back. A free cell on the wall side means an outer corner; a wall in a later direction means an
// inner one. Going straight adds nothing. A lone block gives four corners, each 0.7071 * 0.7071 =
// 0.5 from its centre on both axes.
void WallDagger::FindPath(Vec2i pos, Vec2i dir, Vec2i originPos, Vec2i originDirection) {
    while (true) {
        bool stepped = false;
        for (size_t i = 0; i < FindPathDirectinoOrder.size(); ++i) {
            const bool first = i == 0;
            const Vec2i d2 = Turn(dir, static_cast<float>(FindPathDirectinoOrder[i]));
            ++loopCount;
            // Counts probes, not cells, and ends a walk that does not close in time; the corners
            // found so far stay in path.
            if (loopCount >= MaxSearch) return;
            if (pos == originPos && !path.empty() && d2 == originDirection) return;  // the outline is closed
            const Vec2 corner = pos.ToFloat() + VectorExtensions::Rotate(d2, -45.0f) * CornerDistance;
            const Vec2i n = pos + d2;
            BaseTile* t = TileAt(Ctx(), n);
            if (t != nullptr && LayerMask::IsNormal(t)) {
                if (!first) path.push_back(corner);
                continue;
            }
            if (first) path.push_back(corner);
            pos = n;
            dir = d2;
            stepped = true;
            break;
        }
        if (!stepped) return;
    }
}

void WallDagger::OnUpdate(float deltaTime) {
    BaseTile::OnUpdate(deltaTime);
    if (spriteTransform == nullptr) return;
    // Speed 1 is a quarter turn per second; speed 2 over 0.02 s turns the sprite 3.6 degrees.
    const float turn = -90.0f * speed * deltaTime * (ccw ? -1.0f : 1.0f);
    spriteTransform->SetLocalRotation(spriteTransform->LocalRotation() + turn);
}

void WallDagger::OnFixedUpdate(float deltaTime) {
    BaseTile::OnFixedUpdate(deltaTime);
    if (path.empty()) return;
    const size_t count = path.size();
    // The current side runs between prev and pathIndex, and index 0 pairs with the last corner.
    // Clockwise travel heads for pathIndex, counter-clockwise for prev.
    const size_t prev = pathIndex < 1 ? count - 1 : pathIndex - 1;
    const Vec2 a = ccw ? path[pathIndex] : path[prev];
    const Vec2 c = ccw ? path[prev] : path[pathIndex];
    Vec2 next = Position() + (c - a).Normalized() * (speed * deltaTime);
    // True once the step has gone past the corner c.
    if ((a - c).Length() < (a - next).Length()) {
        if (!ccw) {
            pathIndex = (pathIndex + 1) % count;
            // The overshoot carries over: 0.03 past the corner becomes 0.03 along the next side.
            next = c + (path[pathIndex] - c).Normalized() * (c - next).Length();
        } else {
            pathIndex = prev;
            next = c;
        }
    }
    SetPosition(next);
}

void WallDagger::OnTriggerEnterPlayer(IBall& ball) { ball.Die(); }

void WallDagger::WriteState(StateFields& fields) const {
    fields.Float("speed", speed);
    fields.Bool("ccw", ccw);
    fields.Int("corner", static_cast<int64_t>(pathIndex));
    fields.Int("corners", static_cast<int64_t>(path.size()));
    fields.Int("loops", loopCount);
}

}  // namespace qv
