/*
 * Turns and measures vectors in degrees, working in double and narrowing to float or rounding to
 * the grid only at the end. Turns by an angle go through SinCosDegrees, whose table keeps
 * multiples of 90 free of library error. The integer quarter turns skip trigonometry for
 * components that are exact as floats and otherwise use the same float path.
 */
#include "engine/math/vector_extensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/rounding.h"

namespace qv {

namespace {
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;
}  // namespace

void SinCosDegrees(double degrees, double& sinOut, double& cosOut) {
    // The remainder is exact, so 450 becomes 90 and its quarter is the whole number 1, giving sine
    // 1 and cosine 0 from the tables.
    const double wrapped = std::fmod(degrees, 360.0);
    const double quarter = wrapped / 90.0;
    if (quarter == std::floor(quarter)) {
        int q = static_cast<int>(quarter) % 4;
        // Negative turns index from the end: -90 gives q = -1, then 3, so sine -1 and cosine 0.
        if (q < 0) q += 4;
        static constexpr double kSin[4] = {0.0, 1.0, 0.0, -1.0};
        static constexpr double kCos[4] = {1.0, 0.0, -1.0, 0.0};
        sinOut = kSin[q];
        cosOut = kCos[q];
        return;
    }
    sinOut = std::sin(wrapped * kDegToRad);
    cosOut = std::cos(wrapped * kDegToRad);
}

float WrapAngleKeepSign(float degrees) { return std::fmod(degrees, 360.0f); }

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative remainder plus 360 can round up to 360 itself; this brings it back to 0 and
    // keeps the range half open.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec2 VectorExtensions::Round(Vec2 v, int digits) {
    return {static_cast<float>(RoundHalfEven(static_cast<double>(v.x), digits)),
            static_cast<float>(RoundHalfEven(static_cast<double>(v.y), digits))};
}

Vec2i VectorExtensions::RoundToInt(Vec2 v) { return {RoundToIntHalfEven(v.x), RoundToIntHalfEven(v.y)}; }

Vec2i VectorExtensions::RoundToInt(Vec3 v) { return {RoundToIntHalfEven(v.x), RoundToIntHalfEven(v.y)}; }

// The arc cosine gives the size of the angle and the cross product its direction.
float VectorExtensions::AngleZ(Vec2 a, Vec2 b) {
    const double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
    const double bx = static_cast<double>(b.x), by = static_cast<double>(b.y);
    const double denom = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    if (denom < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    const double cosine = std::clamp((ax * bx + ay * by) / denom, -1.0, 1.0);
    const double unsignedAngle = std::acos(cosine) * kRadToDeg;
    const double cross = ax * by - ay * bx;
    return static_cast<float>(cross >= 0.0 ? unsignedAngle : -unsignedAngle);
}

Vec2 VectorExtensions::AngleAxis(float angle, Vec2 v) {
    double s = 0.0, c = 1.0;
    SinCosDegrees(static_cast<double>(angle), s, c);
    const double x = static_cast<double>(v.x), y = static_cast<double>(v.y);
    return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c)};
}

Vec2i VectorExtensions::AngleAxisInt(float angle, Vec2 v) { return RoundToInt(AngleAxis(angle, v)); }

int32_t VectorExtensions::AngleZInt(float angle, Vec2 v) {
    // The angle is that of the rounded cell, not of the exact turn: up turned by 20 is about
    // (-0.34, 0.94), rounds to (0, 1) and yields 0.
    const Vec2i turned = AngleAxisInt(angle, v);
    return RoundToIntHalfEven(AngleZ(Vec2::Up(), turned.ToFloat()));
}

Vec2 VectorExtensions::Rotate(Vec2 v, float angle) {
    if (v == Vec2::Zero()) v = Vec2::Up();
    return AngleAxis(angle, v);
}

Vec2 VectorExtensions::Rotate(Vec2i v, float angle) { return Rotate(v.ToFloat(), angle); }

Vec2i VectorExtensions::RotateCW(Vec2 v) {
    if (v == Vec2::Zero()) v = Vec2::Up();
    return AngleAxisInt(-90.0f, v);
}

namespace {
// Integers this small are exact as floats: a quarter turn of one is exact too.
constexpr int32_t kExactInt = 1 << 24;
bool IsSmall(Vec2i v) { return v.x >= -kExactInt && v.x <= kExactInt && v.y >= -kExactInt && v.y <= kExactInt; }
}  // namespace

Vec2i VectorExtensions::RotateCW(Vec2i v) {
    // Swapping components is a clockwise turn: (0, 1) becomes (1, 0). Larger values take the float
    // path, so they round as that path does.
    if (IsSmall(v)) return {v.y, -v.x};
    return AngleAxisInt(-90.0f, v.ToFloat());
}

Vec2i VectorExtensions::RotateCCW(Vec2 v) { return AngleAxisInt(90.0f, v); }

Vec2i VectorExtensions::RotateCCW(Vec2i v) {
    if (IsSmall(v)) return {-v.y, v.x};
    return AngleAxisInt(90.0f, v.ToFloat());
}

}  // namespace qv
