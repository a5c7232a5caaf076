#pragma once
// The ball as the play field sees it. The ball itself (`Player`) lives one
// layer up and implements this; tiles and the simulator reach it through here.

namespace qv {

class Player;
class BaseTile;

class IBall {
public:
    virtual ~IBall() = default;
    virtual bool IsDead() const = 0;
    virtual Player& AsPlayer() = 0;
    virtual BaseTile& BallTile() = 0;
};

}  // namespace qv
