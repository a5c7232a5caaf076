/*
 * Turns two corner points into the sprite length and local transform of one line piece, leaving
 * the sprite's width and the object's scale alone.
 */
#include "fx/path_line_renderer.h"

#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"
#include "engine/scene/scene_object.h"

namespace qv {

void PathLineRenderer::Draw(Vec2 from, Vec2 to) {
    const Vec2 delta = to - from;
    spriteRenderer_.size.y = delta.Length();
    const float degrees = RoundHalfEven(VectorExtensions::AngleZ(Vec2::Up(), delta));
    const Vec2 d = delta.Normalized();
    // Travelling up, d is (0, 1) and the shift is (0.02, 0).
    const Vec2 position = from + Vec2{d.y, -d.x} * RightShift;
    Object().SetLocalTransform(Vec3{position, 0.0f}, degrees, Object().LocalScale());
}

}  // namespace qv
