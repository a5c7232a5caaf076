/*
 * Lets physics move a block and reports each change of cell to the simulator. OnFixedUpdate
 * compares the current cell with lastTilePosition, which the start and cell-change hooks also set,
 * so that only physics movement is reported.
 */
#include "core/dynamic_block.h"

#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"

namespace qv {

void DynamicBlock::OnStart() {
    BaseBlock::OnStart();
    lastTilePosition = TilePosition();
}

void DynamicBlock::OnReset() {
    BaseBlock::OnReset();
    // Brings back a block that OnEnterBlackhole switched off.
    Object().SetActive(true);
    leftFrameCountIgnoreCollisionStay = 0;
}

void DynamicBlock::OnChangedTilePosition() { lastTilePosition = TilePosition(); }

void DynamicBlock::OnPortal(BaseObject& /*portal*/) { UpdateFreezePosition(); }

void DynamicBlock::OnFixedUpdate(float /*deltaTime*/) {
    // A held block returns before the cell comparison, so lastTilePosition keeps the old cell and
    // a later step can report the whole move.
    if (HasState(TileStateMagnet)) {
        SetVelocity({0.0f, 0.0f});
        return;
    }
    if (TilePosition() != lastTilePosition) {
        if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->OnMovedTile(this, lastTilePosition, TilePosition());
    }
    lastTilePosition = TilePosition();
    if (leftFrameCountIgnoreCollisionStay > 0) --leftFrameCountIgnoreCollisionStay;
    if (enabledForce && body_ != nullptr) {
        // Gravity turned by the rotation that carries up onto the block's
        // direction: facing up it falls down, facing right it is pushed left.
        const float a = VectorExtensions::AngleZ(Direction().ToFloat(), Vec2{0.0f, 1.0f});
        Engine* engine = Engine::Of(Object());
        const Vec2 g = engine != nullptr ? engine->Physics().Gravity() : Vec2{};
        // The turned gravity comes back as a Vec2i, so it has whole-number components; the factor
        // of mass then makes heavy and light blocks accelerate alike.
        const Vec2i f = VectorExtensions::AngleAxisInt(-a, g);
        body_->AddForce(f.ToFloat() * body_->Mass());
    }
}

void DynamicBlock::UpdateFreezePosition() {
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    const bool playing = sim != nullptr && sim->IsPlaying();
    // During play a block without its own force keeps the constraints it has. Otherwise a block
    // facing (0, 1) gets x frozen and y free.
    if (!enabledForce && playing) return;
    if (body_ == nullptr) return;
    body_->SetFreezeRotation(true);
    const bool alongX = Direction().x != 0;
    body_->SetFreezeX(!alongX);
    body_->SetFreezeY(alongX);
}

void DynamicBlock::OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) {
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    const Vec2i cell = VectorExtensions::RoundToInt(whiteholePosition);
    if (sim != nullptr) {
        if (const std::vector<BaseTile*>* stack = sim->GetArr(cell)) {
            for (BaseTile* t : *stack) {
                // Empty stack slots are null, and the cast gives null for them too.
                if (dynamic_cast<DynamicBlock*>(t) != nullptr) {
                    Effect::Destructible(Ctx(), whiteholePosition);
                    Object().SetActive(false);
                    return;
                }
            }
        }
    }
    const Vec2 v = Velocity();
    const float speed = v.Length();
    // A block at rest has no direction and appears exactly at the hole. With velocity (0, -4) and
    // an overlap of 0.3 it appears 0.3 below the hole.
    const Vec2 u = speed > 1e-5f ? v * (1.0f / speed) : Vec2{};
    SetPosition(whiteholePosition + u * overlappedValue);
}

}  // namespace qv
