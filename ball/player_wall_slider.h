#pragma once
// Wall sliding: after each speed update the ball looks just below its side
// facing the way it last moved. When that is a face of a wall-slide tile that
// allows sliding, the ball sticks to it (a slight push into the wall) and
// falls slowly; the next step without such a face ends the slide.
#include "engine/math/vec.h"

namespace qv {

class Player;

class PlayerWallSlider {
public:
    static constexpr float Friction = -0.85f;  // vertical speed while sliding down
    static constexpr float Force = 0.05f;      // horizontal push into the wall
    static constexpr float RayDistance = 0.2f;

    // Set on creation: where the downward ray starts, relative to the ball,
    // with x mirrored to the side the ball last moved.
    Vec2 RaycastPosition{0.24f, 0.1f};

    void Update(Player& ball);
};

}  // namespace qv
