/*
 * Turns power changes into a one-cell slide that runs as a task across physics steps. onPosition
 * is the fixed reference: both end points are worked out from it, so a slide reversed halfway
 * still ends on the right cell.
 */
#include "tiles/electric_white.h"

#include <algorithm>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void ElectricWhite::OnCreated() {
    BaseBlock::OnCreated();
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

void ElectricWhite::OnReset() {
    BaseBlock::OnReset();
    isOn = true;
    onPosition = Position();  // the placed position is the powered one
}

void ElectricWhite::OnChangedPosition() {
    BaseBlock::OnChangedPosition();
    // Keeps the powered position in line with a move made while off. Facing up and resting at
    // (5,2), the block gets (5,2) + (0,1) = (5,3).
    onPosition = Position() + (isOn ? Vec2{} : Direction().ToFloat());
}

void ElectricWhite::Switch(bool on) {
    isOn = on;
    if (arrowSprite != nullptr) SpriteSlots::SetColor(*arrowSprite, on ? ColorTable::Yellow : Color::White());
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    // Outside play only the flag and the tint change; the block stays put.
    if (sim == nullptr || !sim->IsPlaying()) return;
    StopTask();  // a new slide replaces a running one
    Slide(on, Token()).Forget();
}

Task<> ElectricWhite::Slide(bool on, CancellationToken token) {
    const Vec2 dir = Direction().ToFloat();
    const Vec2 target = onPosition - (on ? Vec2{} : dir);
    float remaining = (target - Position()).Length();
    const float sign = on ? 1.0f : -1.0f;
    while (remaining > 0.0f) {
        if (HasState(TileStateMagnet)) co_return;  // a magnet moves it now: no snap
        co_await TimeTask::WaitForFixedUpdate(token);
        float step = TilePhysics::FixedStep(Object()) * Speed;
        // The last 0.2 cell is scaled by three times the distance left: 0.6 at 0.2, 0.3 at 0.1.
        // The floor of 0.1 keeps the steps from shrinking towards zero without arriving.
        if (remaining <= 0.2f) step *= std::max(remaining * 3.0f, 0.1f);
        const float moved = std::min(remaining, step);
        remaining -= moved;
        SetPosition(Position() + dir * (moved * sign));
    }
    // Clears the rounding error gathered over the steps.
    SetPosition(target);
}

void ElectricWhite::WriteState(StateFields& fields) const {
    fields.Bool("on", isOn);
    fields.Point("onPosition", onPosition);
}

}  // namespace qv
