#pragma once
// Runs frames in the shape of the runtime loop, for tests and headless tools
// that have no runtime: BeginFrame, the frame work, then for each physics step
// BeginStep and the step work. The callbacks decide what a frame and a step do
// (for example `scheduler.RunFrame(time)` and `scheduler.RunEndOfStep()`).
#include <functional>

#include "engine/time/time.h"

namespace qv {

class FrameDriver {
public:
    using Callback = std::function<void(const Time&)>;

    explicit FrameDriver(Time& time) : time_(time) {}

    // Frame work, after BeginFrame.
    Callback OnFrame;
    // The work of one physics step, after BeginStep.
    Callback OnStep;

    // One frame of `realSeconds`; returns the number of steps it ran.
    int Frame(double realSeconds);
    // `count` headless iterations: frames of one fixed time step each, which at
    // time scale 1 run exactly one step each.
    void Run(int count);

    Time& GetTime() { return time_; }

private:
    Time& time_;
};

}  // namespace qv
