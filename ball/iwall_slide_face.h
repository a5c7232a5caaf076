#pragma once
// The question the ball's wall slider asks a wall-slide tile (a tile whose
// Kind() is TileKind::WallSlide): may the ball slide on the face that points
// along `face` ((-1, 0) the left face, (1, 0) the right face)?
#include "engine/math/vec.h"

namespace qv {

class IWallSlideFace {
public:
    virtual ~IWallSlideFace() = default;
    virtual bool EnabledDirection(Vec2i face) const = 0;
};

}  // namespace qv
