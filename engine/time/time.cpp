#include "engine/time/time.h"

#include <cmath>

namespace qv {

int Time::BeginFrame(double realSeconds) {
    const double unscaled = std::isfinite(realSeconds) && realSeconds > 0.0 ? realSeconds : 0.0;
    const double scaled = unscaled * timeScale_;

    unscaledDeltaTime_ = unscaled;
    deltaTime_ = scaled;
    realTime_ += unscaled;
    scaledTime_ += scaled;
    ++frameCount_;

    accumulator_ += scaled;
    const double whole = std::floor((accumulator_ + StepTolerance) / fixedDeltaTime_);
    int steps = 0;
    if (whole >= static_cast<double>(maxStepsPerFrame_)) {
        // Too far behind: run the cap and keep only the part of a step that was
        // left over, so a slow frame never snowballs into slower ones.
        steps = maxStepsPerFrame_;
        accumulator_ -= whole * fixedDeltaTime_;
    } else if (whole > 0.0) {
        steps = static_cast<int>(whole);
        accumulator_ -= whole * fixedDeltaTime_;
    }
    // The tolerance may take the remainder a hair below zero.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    stepsThisFrame_ = steps;
    return steps;
}

void Time::BeginStep() {
    ++stepCount_;
    fixedTime_ += fixedDeltaTime_;
}

void Time::SetFixedDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    fixedDeltaTime_ = seconds;
}

void Time::SetTimeScale(double scale) {
    timeScale_ = std::isfinite(scale) && scale > 0.0 ? scale : 0.0;
}

void Time::SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }

}  // namespace qv
