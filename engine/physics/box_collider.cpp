/*
 * Builds a box's polygon in body space from its centre and two transformed half-extents, so
 * rotation, mirroring and shear carry over.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/physics/shape_buffer.h"

namespace qv {

BoxCollider::BoxCollider(Vec2 size, Vec2 offset) : size_(size) { SetOffset(offset); }

void BoxCollider::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

bool BoxCollider::BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const {
    const Affine2& m = frame.ToBody;
    // A negative size counts as its absolute value.
    const Vec2 half{0.5f * std::fabs(size_.x), 0.5f * std::fabs(size_.y)};
    const Vec2 center = m.TransformPoint(Offset());
    const Vec2 a = m.TransformVector({half.x, 0.0f});
    const Vec2 b = m.TransformVector({0.0f, half.y});
    // False means a degenerate box, which gets no fixture.
    if (!SetParallelogram(out.Polygon, center, a, b)) return false;
    out.Shape = &out.Polygon;
    return true;
}

}  // namespace qv
