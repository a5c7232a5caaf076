/*
 * Turns a curve and a progress value into an eased fraction. EaseValue settles the endpoints
 * first, so the formulas below it see only t strictly between 0 and 1. The in-out curves are built
 * from an in curve over the first half and an out curve over the second, each squeezed to half
 * width and half height.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace qv {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The root needs t within [-1, 1], which the endpoint checks in EaseValue ensure.
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
// At t = 0 this would give 2^-10, about 0.001, instead of 0.
float InExpo(float t) { return std::exp2(10.0f * t - 10.0f); }
float OutExpo(float t) { return 1.0f - std::exp2(-10.0f * t); }
// Negative while t < s / (s + 1), about 0.63 for the default overshoot.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return 1.0f + u * u * ((s + 1.0f) * u + s);
}

}  // namespace

// A NaN t fails the first comparison and gives 0.
float EaseValue(Ease ease, float t, float overshoot) {
    // The endpoints are returned as constants: the formulas of some curves
    // (the exponential ones above all) do not land on them exactly.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Pi));
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * InCirc(2.0f * t);
            // 2t - 1 restarts the out curve at 0, so t = 0.5 gives 0.5 + 0.5 * 0, where the first
            // half ends.
            return 0.5f + 0.5f * OutCirc(2.0f * t - 1.0f);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * InExpo(2.0f * t);
            return 0.5f + 0.5f * OutExpo(2.0f * t - 1.0f);
        case Ease::InBack:
            return InBack(t, overshoot);
        case Ease::OutBack:
            return OutBack(t, overshoot);
        case Ease::InOutBack: {
            // Each half uses a larger overshoot so that the whole curve still
            // pulls back by about 10% at each end.
            const float s = overshoot * 1.525f;
            if (t < 0.5f) return 0.5f * InBack(2.0f * t, s);
            return 0.5f + 0.5f * OutBack(2.0f * t - 1.0f, s);
        }
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

}  // namespace qv
