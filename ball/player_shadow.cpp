/*
 * Prepares a shadow ball each time it comes out of the pool and splits ability changes between it
 * and the ball it follows. OnObtain finds that ball through the game map, and AddAbility and
 * RemoveAbility then mask out Hide and pass the other bits on. Without an owner, those other bits
 * are dropped.
 */
#include "ball/player_shadow.h"

#include "ball/ability.h"
#include "ball/player_sprite.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"

namespace qv {

void PlayerShadow::OnObtain() {
    BaseTile::OnObtain();
    // A pooled shadow may still point at the ball of an earlier use.
    owner_ = nullptr;
    if (Object().CompareTag("ShadowPlayer")) {
        GameMap* map = GameMap::Instance(Ctx());
        IBall* ball = map != nullptr ? map->Player() : nullptr;
        if (ball != nullptr) owner_ = &ball->AsPlayer();
    }
    OnReset();
    OnStart();
    if (Sprite() != nullptr) Sprite()->SetAlpha(Alpha);
}

void PlayerShadow::OnRelease() {
    GameMap* map = GameMap::Instance(Ctx());
    if (map != nullptr) map->Simulator().UnregisterUpdateHandler(this);
}

void PlayerShadow::Die() {
    // A second call stops here, so the shadow isn't released twice.
    if (IsDead()) return;
    Player::Die();
    Release();
}

void PlayerShadow::AddAbility(int32_t ability) {
    const int32_t own = ability & Ability::Hide;
    const int32_t passed = ability & ~Ability::Hide;
    if (own != 0) Player::AddAbility(own);
    if (passed != 0 && owner_ != nullptr) owner_->AddAbility(passed);
}

void PlayerShadow::RemoveAbility(int32_t ability) {
    const int32_t own = ability & Ability::Hide;
    const int32_t passed = ability & ~Ability::Hide;
    if (own != 0) Player::RemoveAbility(own);
    if (passed != 0 && owner_ != nullptr) owner_->RemoveAbility(passed);
}

bool PlayerShadow::HasAbility(int32_t /*ability*/) const { return false; }

}  // namespace qv
