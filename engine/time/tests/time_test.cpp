#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/time/frame_driver.h"
#include "engine/time/time.h"

namespace qv {
namespace {

struct AccumulatorCase {
    const char* name;
    double frameSeconds;
    double timeScale;
    int frames;
    int64_t expectedSteps;
};

void PrintTo(const AccumulatorCase& c, std::ostream* out) { *out << c.name; }

class TimeAccumulator : public ::testing::TestWithParam<AccumulatorCase> {};

// Counts steps frame by frame: after every frame the steps run equal the whole
// steps of the scaled time so far, so drift that gives one frame 0 steps and
// the next 2 is caught as well as a lost or extra step overall.
TEST_P(TimeAccumulator, RunsTheWholeStepsOfTheScaledTime) {
    const AccumulatorCase& c = GetParam();
    Time time;
    time.SetTimeScale(c.timeScale);
    const double stepsPerFrame = c.frameSeconds * c.timeScale / time.FixedDeltaTime();
    int64_t steps = 0;
    for (int i = 0; i < c.frames; ++i) {
        const int n = time.BeginFrame(c.frameSeconds);
        // Steps run never exceed the time that has passed ...
        for (int s = 0; s < n; ++s) time.BeginStep();
        steps += n;
        ASSERT_LE(static_cast<double>(steps), (i + 1) * stepsPerFrame + 1e-6) << "frame " << i;
        // ... and lag it by less than one step (at whole steps per frame: exactly).
        ASSERT_GT(static_cast<double>(steps), (i + 1) * stepsPerFrame - 1.0 + 1e-6) << "frame " << i;
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_EQ(time.StepCount(), c.expectedSteps);
    EXPECT_EQ(time.FrameCount(), c.frames);
    EXPECT_NEAR(time.RealTimeSinceStartup(), c.frameSeconds * c.frames, 1e-6);
    EXPECT_NEAR(time.ScaledTime(), c.frameSeconds * c.timeScale * c.frames, 1e-6);
    EXPECT_NEAR(time.FixedTime(), 0.02 * static_cast<double>(c.expectedSteps), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimeAccumulator,
    ::testing::Values(AccumulatorCase{"Fixed", 0.02, 1.0, 100000, 100000},
                      AccumulatorCase{"Paused", 0.02, 0.0, 1000, 0},
                      AccumulatorCase{"HalfSpeed", 0.02, 0.5, 1000, 500},
                      AccumulatorCase{"DoubleSpeed", 0.02, 2.0, 1000, 2000},
                      AccumulatorCase{"SixtyHertz", 1.0 / 60.0, 1.0, 6000, 5000},
                      AccumulatorCase{"ThirdSpeed", 0.02, 1.0 / 3.0, 3000, 1000}),
    [](const ::testing::TestParamInfo<AccumulatorCase>& param) { return std::string(param.param.name); });

TEST(Time, HalfSpeedStepsEveryOtherFrame) {
    Time time;
    time.SetTimeScale(0.5);
    std::vector<int> pattern;
    for (int i = 0; i < 6; ++i) pattern.push_back(time.BeginFrame(0.02));
    EXPECT_EQ(pattern, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_NEAR(time.DeltaTime(), 0.01, 1e-12);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.02, 1e-12);
}

TEST(Time, PauseFreezesScaledTimeWhileRealTimeRuns) {
    Time time;
    time.BeginFrame(0.02);
    time.SetTimeScale(0.0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(time.BeginFrame(0.02), 0);
    EXPECT_NEAR(time.ScaledTime(), 0.02, 1e-12);
    EXPECT_NEAR(time.RealTimeSinceStartup(), 1.02, 1e-9);
    EXPECT_EQ(time.DeltaTime(), 0.0);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.02, 1e-12);
    // Resuming picks up where the accumulator stood: the first frame back steps.
    time.SetTimeScale(1.0);
    EXPECT_EQ(time.BeginFrame(0.02), 1);
}

TEST(Time, StepsPerFrameAreCappedAndTheExcessDropped) {
    Time time;
    time.SetMaxStepsPerFrame(8);
    EXPECT_EQ(time.BeginFrame(1.0), 8);  // 50 steps due
    EXPECT_EQ(time.StepsThisFrame(), 8);
    // The 42 missed steps are not carried over: the next frames run normally.
    EXPECT_EQ(time.BeginFrame(0.02), 1);
    EXPECT_EQ(time.BeginFrame(0.02), 1);
    // The part of a step left over at the cap is kept.
    EXPECT_EQ(time.BeginFrame(0.21), 8);
    EXPECT_NEAR(time.StepInterpolation(), 0.5, 1e-6);
    EXPECT_EQ(time.BeginFrame(0.01), 1);

    time.SetMaxStepsPerFrame(0);
    EXPECT_EQ(time.MaxStepsPerFrame(), 1);
}

TEST(Time, InvalidInputsCountAsZeroOrAreIgnored) {
    Time time;
    for (double bad : {-0.5, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(time.BeginFrame(bad), 0) << bad;
        EXPECT_EQ(time.UnscaledDeltaTime(), 0.0) << bad;
    }
    EXPECT_EQ(time.FrameCount(), 4);
    EXPECT_EQ(time.RealTimeSinceStartup(), 0.0);

    time.SetTimeScale(-1.0);
    EXPECT_EQ(time.TimeScale(), 0.0);
    time.SetTimeScale(std::nan(""));
    EXPECT_EQ(time.TimeScale(), 0.0);

    time.SetFixedDeltaTime(0.0);
    time.SetFixedDeltaTime(-0.01);
    time.SetFixedDeltaTime(std::nan(""));
    EXPECT_EQ(time.FixedDeltaTime(), Time::DefaultFixedDeltaTime);
}

TEST(Time, FixedDeltaTimeDrivesStepsAndFixedTime) {
    Time time;
    time.SetFixedDeltaTime(0.01);
    EXPECT_EQ(time.BeginFrame(0.02), 2);
    time.BeginStep();
    time.BeginStep();
    EXPECT_EQ(time.StepCount(), 2);
    EXPECT_NEAR(time.FixedTime(), 0.02, 1e-12);
}

TEST(Time, FrameDriverRunsTheLoopShape) {
    Time time;
    FrameDriver driver(time);
    std::string trace;
    driver.OnFrame = [&](const Time& t) {
        trace += 'F';
        trace += std::to_string(t.FrameCount());
    };
    driver.OnStep = [&](const Time& t) {
        trace += 'S';
        trace += std::to_string(t.StepCount());
    };
    driver.Run(2);
    EXPECT_EQ(trace, "F1S1F2S2");

    trace.clear();
    EXPECT_EQ(driver.Frame(0.05), 2);  // 0.05 of time: two whole steps, 0.01 left
    EXPECT_EQ(trace, "F3S3S4");
    trace.clear();
    time.SetTimeScale(0.0);
    driver.Run(1);
    EXPECT_EQ(trace, "F4");
}

}  // namespace
}  // namespace qv
