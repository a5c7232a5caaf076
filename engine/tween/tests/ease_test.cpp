/*
 * Checks the curves through EaseValue alone. One table lists each curve with its midpoint value,
 * and two tests walk it for exact endpoints, clamping and continuity; a third samples the back
 * curves to find their extremes. A curve added to the enum is covered by the first two only once
 * it has a row in the table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/ease.h"

namespace qv {
namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float half;  // value at t = 0.5
};

// The midpoints follow from the formulas: InCirc gives 1 - sqrt(0.75) = 0.13397, and InExpo gives
// 2^-5 = 0.03125.
const EaseCase Cases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.29289322f},
    {Ease::OutSine, "OutSine", 0.70710678f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InCirc, "InCirc", 0.13397460f},
    {Ease::OutCirc, "OutCirc", 0.86602540f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    // (s + 1)/8 - s/4 with s = 1.70158, and its mirror.
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
};

TEST(Ease, ExactEndpointsAndMidpoint) {
    for (const EaseCase& c : Cases) {
        // Names the curve in a failure message, since the rows share these assertions.
        SCOPED_TRACE(c.name);
        // Compared without a tolerance, because tweens rely on landing exactly on their end
        // values.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
        // Progress outside [0, 1] is clamped.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, CurvesAreContinuousBetweenTheirPieces) {
    // The piecewise curves meet at t = 0.5 and have no jump at the clamped
    // endpoints (the circular ones are steep there: sqrt(2e-4) ~ 0.014).
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE(c.name);
        // InOutCirc is the steepest here: about 0.49 on one side and 0.51 on the other, a gap of
        // 0.02 that the tolerance must admit.
        EXPECT_NEAR(EaseValue(c.ease, 0.4999f), EaseValue(c.ease, 0.5001f), 0.03f);
        EXPECT_NEAR(EaseValue(c.ease, 0.0001f), 0.0f, 0.03f);
        EXPECT_NEAR(EaseValue(c.ease, 0.9999f), 1.0f, 0.03f);
    }
}

TEST(Ease, BackCurvesOvershootByTenPercent) {
    float outPeak = 0.0f;
    float inDip = 0.0f;
    float inOutLow = 0.0f;
    // Starts at the curve's end value, so only a real overshoot raises it.
    float inOutHigh = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
        // Steps of 0.001 come close enough to the extremes: InBack dips lowest near t = 0.42, and
        // OutBack mirrors it near 0.58.
        const float t = static_cast<float>(i) / 1000.0f;
        outPeak = std::max(outPeak, EaseValue(Ease::OutBack, t));
        inDip = std::min(inDip, EaseValue(Ease::InBack, t));
        inOutLow = std::min(inOutLow, EaseValue(Ease::InOutBack, t));
        inOutHigh = std::max(inOutHigh, EaseValue(Ease::InOutBack, t));
    }
    EXPECT_NEAR(outPeak, 1.1f, 1e-3f);
    EXPECT_NEAR(inDip, -0.1f, 1e-3f);
    // With the overshoot scaled to about 2.595, the in curve dips to about -0.2003, which halving
    // brings to -0.1002.
    EXPECT_NEAR(inOutLow, -0.1f, 2e-3f);
    EXPECT_NEAR(inOutHigh, 1.1f, 2e-3f);
    // A smaller overshoot pulls back less; zero gives a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), EaseValue(Ease::OutCubic, 0.5f), 1e-6f);
}

}  // namespace
}  // namespace qv
