#pragma once
// The ball as the play field sees it. The ball itself (`Player`) lives one
// layer up and implements this; the simulator, the contact classifier and the
// block defaults reach it through here, and tile kinds that need more of the
// ball take its full `Player` part with AsPlayer().
#include "engine/math/vec.h"

namespace qv {

class Player;
class BaseTile;

class IBall {
public:
    virtual ~IBall() = default;
    virtual bool IsDead() const = 0;
    virtual Player& AsPlayer() = 0;
    virtual BaseTile& BallTile() = 0;

    // --- what the block defaults ask of the ball ---
    // While set, blocks ignore the ball's contacts (the wall-slide jump).
    virtual bool IgnoreCollision() const = 0;
    // Held by a launcher or the spin ring.
    virtual bool IsHolding() const = 0;
    virtual void Die() = 0;
    // A bounce with factor `value` (1 = the normal bounce).
    virtual void Jump(float value) = 0;
    // Leaves any special movement state (dash, flight, kept speed).
    virtual void SetNormalState() = 0;
    virtual void SetVelocityX(float x) = 0;
};

}  // namespace qv
