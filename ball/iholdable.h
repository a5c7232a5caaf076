#pragma once
// Contract of the objects that can hold the ball (launchers, the spin ring):
// while held the ball stays at Position(), and a press asks the holder to
// release it.
#include <cstdint>

#include "engine/math/vec.h"

namespace qv {

class Player;

class IHoldable {
public:
    virtual ~IHoldable() = default;
    virtual bool IsItemHolder() const = 0;
    // Where the held ball stays. Holders are simulated objects, whose own
    // Position() answers this.
    virtual Vec2 Position() const = 0;
    // Whether a press in `direction` may release the ball now.
    virtual bool CanAction(Player& ball, int32_t direction) = 0;
    // Releases the ball (the ball's holder has already been cleared).
    virtual void DoAction(Player& ball, int32_t direction) = 0;
};

}  // namespace qv
