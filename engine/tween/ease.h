#pragma once
// Easing curves: maps of the linear progress t in [0, 1] of a tween onto the
// eased fraction of its change. Every curve returns exactly 0 at t = 0 and
// exactly 1 at t = 1, so a tween starts and ends on its exact values; the
// back curves overshoot in between.
namespace qv {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The overshoot of the back curves that pulls 10% past the end (OutBack peaks
// at 1.1) or before the start (InBack dips to -0.1).
inline constexpr float DefaultBackOvershoot = 1.70158f;

// The eased fraction at progress t. t is clamped to [0, 1]; `overshoot` is
// used by the back curves only.
float EaseValue(Ease ease, float t, float overshoot = DefaultBackOvershoot);

}  // namespace qv
