#pragma once
// The small state every ball carries besides its motion: dead or alive, the
// abilities it holds, whether it is dashing, flying or wall-sliding, whether
// a speed above the normal cap is being kept, and what holds it.
#include <cstdint>

#include "engine/math/vec.h"

namespace qv {

class IHoldable;
class Player;

class PlayerState {
public:
    explicit PlayerState(Player& owner) : owner_(&owner) {}
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    bool IsDead = false;
    int32_t Abilities = 0;                // bit set of Ability
    int32_t DashDirection = 0;            // -1 or +1 while dashing
    Vec2 FlyingDirection;                 // (0, 0) when not flying
    Vec2 WallingDirection;                // towards the wall last slid on; kept by Clear
    int32_t KeepAccelerationDirection = 0;  // -1 or +1 while a speed above the cap persists
    IHoldable* Holder = nullptr;

    bool IsDashing() const { return DashDirection != 0; }
    bool IsHolding() const { return Holder != nullptr; }
    bool IsFlying() const { return FlyingDirection.x != 0.0f || FlyingDirection.y != 0.0f; }
    // Only a normal ball is steered by the speed update.
    bool IsNormal() const;

    // Plain bit operations: no change event is raised from here.
    void AddAbility(int32_t ability) { Abilities |= ability; }
    void RemoveAbility(int32_t ability) { Abilities &= ~ability; }
    bool HasAbility(int32_t ability) const { return (Abilities & ability) == ability; }

    // A press while held: when the holder allows it, the holder is cleared
    // first and then asked to release the ball in `direction`.
    void EscapeFromHolder(int32_t direction);
    void Clear();

    Player& Owner() const { return *owner_; }

private:
    Player* owner_;
};

}  // namespace qv
