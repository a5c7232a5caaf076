#include "ball/player_state.h"

#include "ball/ability.h"
#include "ball/iholdable.h"

namespace qv {

bool PlayerState::IsNormal() const {
    return !IsDashing() && !IsFlying() && !IsHolding() && (Abilities & Ability::WallSlide) == 0;
}

void PlayerState::EscapeFromHolder(int32_t direction) {
    IHoldable* holder = Holder;
    if (holder == nullptr) return;
    // A launcher whose way out is walled keeps the ball until the way clears.
    if (!holder->CanAction(*owner_, direction)) return;
    Holder = nullptr;
    holder->DoAction(*owner_, direction);
}

void PlayerState::Clear() {
    IsDead = false;
    Abilities = 0;
    DashDirection = 0;
    Holder = nullptr;
    FlyingDirection = Vec2{};
    KeepAccelerationDirection = 0;
}

}  // namespace qv
