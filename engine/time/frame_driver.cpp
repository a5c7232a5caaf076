/*
 * Drives the clock and the two callbacks in a fixed order; an unset callback is skipped while the
 * clock still advances.
 */
#include "engine/time/frame_driver.h"

namespace qv {

int FrameDriver::Frame(double realSeconds) {
    const int steps = time_.BeginFrame(realSeconds);
    if (OnFrame) OnFrame(time_);
    for (int i = 0; i < steps; ++i) {
        time_.BeginStep();
        if (OnStep) OnStep(time_);
    }
    return steps;
}

void FrameDriver::Run(int count) {
    for (int i = 0; i < count; ++i) Frame(time_.FixedDeltaTime());
}

}  // namespace qv
