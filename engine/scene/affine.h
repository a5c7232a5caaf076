/*
 * Builds, applies, combines and inverts 2D transforms held as two matrix columns, (a, b) and (c,
 * d), plus a translation.
 */
#pragma once
// A 2D affine transform: p' = M * p + t, with M = [a c; b d].
#include "engine/math/vec.h"
#include "engine/math/vector_extensions.h"

namespace qv {

struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    // Translation, then rotation (degrees, counter-clockwise), then scale:
    // M = R(angle) * S(scale).
    static Affine2 FromTRS(Vec2 position, float angleDegrees, Vec2 scale) {
        double s = 0.0, co = 1.0;
        SinCosDegrees(static_cast<double>(angleDegrees), s, co);
        const auto sf = static_cast<float>(s);
        const auto cf = static_cast<float>(co);
        // Each scale factor multiplies a whole column. Up to rounding, 90 degrees with scale (2,
        // 3) gives a = 0, b = 2, c = -3, d = 0.
        return {cf * scale.x, sf * scale.x, -sf * scale.y, cf * scale.y, position.x, position.y};
    }

    Vec2 TransformPoint(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 TransformVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The right-hand transform applies first: (A * B) takes p to A(B(p)), so a parent goes on the
    // left.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,           b * o.a + d * o.b,           a * o.c + c * o.d,
                b * o.c + d * o.d,           a * o.tx + c * o.ty + tx,    b * o.tx + d * o.ty + ty};
    }

    float Determinant() const { return a * d - b * c; }

    Affine2 Inverse() const {
        const float det = Determinant();
        // A collapsed transform, such as one with a zero scale, yields the identity.
        if (det == 0.0f) return {};
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        // Undoing p' = M * p + t gives a translation of minus the inverse matrix times t.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace qv
