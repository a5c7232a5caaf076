#pragma once
// Grid-vector helpers shared by tiles, the ball and the loader. Angles are in
// degrees, counter-clockwise positive; every rounding is half to even.
#include "engine/math/vec.h"

namespace qv {

struct VectorExtensions {
    // Each component rounded to `digits` decimal places.
    static Vec2 Round(Vec2 v, int digits);
    static Vec2i RoundToInt(Vec2 v);
    static Vec2i RoundToInt(Vec3 v);

    // Signed angle from a to b in [-180, 180]; 0 when either is (near) zero.
    static float AngleZ(Vec2 a, Vec2 b);
    // v turned counter-clockwise by `angle` degrees. Quarter turns are exact.
    static Vec2 AngleAxis(float angle, Vec2 v);
    static Vec2i AngleAxisInt(float angle, Vec2 v);
    // Whole-degree angle from up to v turned by `angle` and rounded to the grid.
    static int32_t AngleZInt(float angle, Vec2 v);
    static int32_t AngleZInt(float angle, Vec2i v) { return AngleZInt(angle, v.ToFloat()); }

    // v turned by `angle`; a zero v counts as up.
    static Vec2 Rotate(Vec2 v, float angle);
    static Vec2 Rotate(Vec2i v, float angle);
    // Quarter turns, rounded to the grid. A zero float v counts as up.
    static Vec2i RotateCW(Vec2 v);
    static Vec2i RotateCW(Vec2i v);
    static Vec2i RotateCCW(Vec2 v);
    static Vec2i RotateCCW(Vec2i v);

    static constexpr bool IsPerpendicular(Vec2i a, Vec2i b) { return a.x * b.x + a.y * b.y == 0; }
    static constexpr bool IsSameway(Vec2i a, Vec2i b) { return a == b; }
    static constexpr bool IsOppositeway(Vec2i a, Vec2i b) { return a == -b; }
    static constexpr bool IsPerpendicular(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y == 0.0f; }
    static constexpr bool IsSameway(Vec2 a, Vec2 b) { return a == b; }
    static constexpr bool IsOppositeway(Vec2 a, Vec2 b) { return a == -b; }
};

// Degrees wrapped into (-360, 360) with the sign kept, like a remainder.
float WrapAngleKeepSign(float degrees);
// Degrees wrapped into [0, 360).
float WrapAngle360(float degrees);
// Exact sine and cosine of an angle in degrees for multiples of 90, otherwise
// the library's values; computed in double.
void SinCosDegrees(double degrees, double& sinOut, double& cosOut);

}  // namespace qv
