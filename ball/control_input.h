#pragma once
// The input the ball's controller reads, as a small headless model so that
// the desktop window, the command-line simulator and tests can all drive it.
//
// Each frame the controller asks the current source for that frame's input:
// the active touches with their screen x and phase, and the left/right arrow
// edges (pressed or released during this frame; a held key makes no further
// edge). The source also maps screen x to world x and gives the world x of
// the horizontal middle of the game view (the view point (0.5, 0)): touches
// at or right of the middle steer right, the others left.
//
// With no source set the controller reads no input.
#include <cstdint>
#include <vector>

namespace qv {

enum class ControlPhase { Began, Moved, Stationary, Ended, Canceled };

struct ControlTouch {
    float screenX = 0.0f;
    ControlPhase phase = ControlPhase::Began;
};

struct ControlInput {
    // The frame's active touches, in the order they went down.
    std::vector<ControlTouch> touches;
    bool leftPressed = false;
    bool leftReleased = false;
    bool rightPressed = false;
    bool rightReleased = false;
};

class IControlInputSource {
public:
    virtual ~IControlInputSource() = default;
    // The input of the frame being run. Several controllers (the ball and a
    // shadow ball) ask within one frame and must get the same answer.
    virtual const ControlInput& Current() = 0;
    virtual float WorldX(float screenX) const = 0;
    virtual float MiddleWorldX() const = 0;
};

// The source the controllers read is their session's (PlayContext::Input).

}  // namespace qv
