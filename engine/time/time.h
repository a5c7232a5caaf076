#pragma once
// The clock of one engine instance: frame time, time scale, and the fixed-step
// accumulator that decides how many physics steps each frame runs.
//
// The runtime loop drives it once per frame:
//
//     const int steps = time.BeginFrame(frameSeconds);
//     ... frame work (component updates, scheduler.RunFrame(time), tweens) ...
//     for (int i = 0; i < steps; ++i) {
//         time.BeginStep();
//         ... per-step code, physics step, end-of-step continuations ...
//     }
//
// Headless runs feed exactly FixedDeltaTime() per frame, which gives exactly one
// step per frame at time scale 1 and makes a run a pure function of its input;
// the desktop loop feeds measured frame time. Nothing here reads a clock.
//
// All durations are seconds, held in double so that long runs do not drift.
#include <cstdint>

namespace qv {

class Time {
public:
    static constexpr double DefaultFixedDeltaTime = 0.02;
    static constexpr int DefaultMaxStepsPerFrame = 8;
    // Accumulated time this close below a whole step counts as the whole step, so
    // rounding in the frame times never loses or doubles a step.
    static constexpr double StepTolerance = 1e-9;

    // Starts a frame of `realSeconds` of unscaled time (negative, NaN or infinite
    // values count as 0). Advances the frame clocks and returns the number of
    // physics steps to run in this frame, at most MaxStepsPerFrame(); whole steps
    // beyond the cap are dropped rather than carried into later frames.
    int BeginFrame(double realSeconds);
    // Starts one physics step: advances StepCount() and FixedTime().
    void BeginStep();
    // The value the last BeginFrame returned.
    int StepsThisFrame() const { return stepsThisFrame_; }

    // Scaled time of the current frame (unscaled × time scale). It stays the
    // frame's value during the frame's steps: per-step code uses FixedDeltaTime().
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }

    double FixedDeltaTime() const { return fixedDeltaTime_; }
    // Ignored unless `seconds` is positive and finite.
    void SetFixedDeltaTime(double seconds);

    double TimeScale() const { return timeScale_; }
    // 0 stops physics stepping and scaled time; negative or NaN values count as
    // 0. Takes effect at the next BeginFrame.
    void SetTimeScale(double scale);

    int MaxStepsPerFrame() const { return maxStepsPerFrame_; }
    // At least 1.
    void SetMaxStepsPerFrame(int steps);

    // Sum of the scaled frame times.
    double ScaledTime() const { return scaledTime_; }
    // Sum of the unscaled frame times.
    double RealTimeSinceStartup() const { return realTime_; }
    // Sum of the fixed time steps of every step begun (steps × fixed step).
    double FixedTime() const { return fixedTime_; }
    int64_t FrameCount() const { return frameCount_; }
    int64_t StepCount() const { return stepCount_; }

    // Fraction of a step accumulated but not yet stepped, in [0, 1): how far
    // the presentation may interpolate past the last step.
    double StepInterpolation() const { return accumulator_ / fixedDeltaTime_; }

private:
    double fixedDeltaTime_ = DefaultFixedDeltaTime;
    double timeScale_ = 1.0;
    int maxStepsPerFrame_ = DefaultMaxStepsPerFrame;

    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    int64_t frameCount_ = 0;
    int64_t stepCount_ = 0;
    int stepsThisFrame_ = 0;
};

}  // namespace qv
