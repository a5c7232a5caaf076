/*
 * Provides small value types for positions, grid cells and colours, nearly all usable in constant
 * expressions. Float and integer vectors are separate types: ToFloat goes from cells to floats,
 * and no rounding back is offered here, so callers must choose one. Operators work per component
 * without range checks, and equality is exact, with no tolerance.
 */
#pragma once
// Plain 2D/3D vectors in world units (one unit per grid cell, y up).
#include <cmath>
#include <cstdint>

namespace qv {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vec2 Right() { return {1.0f, 0.0f}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares component by component: -0 equals 0, so a test against Zero() catches both, while a
    // NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec2 Normalized() const {
        // (3, 4) has length 5 and becomes (0.6, 0.8). At a length of 1e-5 or less the result is
        // the zero vector, which avoids dividing by zero, so callers can't count on a unit vector.
        const float len = Length();
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The z component of the 3D cross product: positive when b lies counter-clockwise of a. Right
    // and up give 1 * 1 - 0 * 0 = 1; swapped they give -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec2i {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr Vec2i Zero() { return {0, 0}; }
    static constexpr Vec2i Up() { return {0, 1}; }
    static constexpr Vec2i Down() { return {0, -1}; }
    static constexpr Vec2i Left() { return {-1, 0}; }
    static constexpr Vec2i Right() { return {1, 0}; }

    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    // The lowest int32_t has no positive counterpart, so neither component may hold it.
    constexpr Vec2i operator-() const { return {-x, -y}; }
    constexpr Vec2i operator*(int32_t s) const { return {x * s, y * s}; }
    constexpr Vec2i& operator+=(Vec2i o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2i& operator-=(Vec2i o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2i&) const = default;

    // Computed in 32 bits, so the sum must stay below 2^31: with y = 0, an x of 46340 still fits
    // and 46341 does not.
    constexpr int32_t SqrLength() const { return x * x + y * y; }
    // Exact for components up to 2^24 in magnitude; beyond that a component may round to a
    // neighbouring float.
    constexpr Vec2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never turns into a Vec3 unasked and overloads taking either type stay
    // distinct.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

// An RGBA colour with components in [0, 1].
struct Color {
    // The defaults make an unset colour opaque white, not transparent.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Returns a changed copy; alpha is stored as given, without clamping to [0, 1].
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace qv
