#pragma once
// An observer of what the ball's controller takes from its input: told once
// per physics step, after the step's input was drained, whether the ball
// was steered (a press, a continued hold, a quick second press, a release)
// and in which direction. A play's steps and these reports are all a key
// script needs to play it again headless.
#include <cstdint>

namespace qv {

class IControlRecorder {
public:
    enum class Taken { None, Down, Move, DoubleDown, Up };

    virtual ~IControlRecorder() = default;
    // `direction` is -1 (left) or +1 (right); 0 with Taken::None.
    virtual void OnStepInput(Taken taken, int32_t direction) = 0;
};

}  // namespace qv
