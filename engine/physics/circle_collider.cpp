/*
 * Places a circle in its body's frame and requests a rebuild when the radius changes.
 */
#include "engine/physics/circle_collider.h"

#include "engine/physics/shape_buffer.h"

namespace qv {

CircleCollider::CircleCollider(float radius, Vec2 offset) : radius_(radius) { SetOffset(offset); }

void CircleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

bool CircleCollider::BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const {
    // The centre takes the full transform, but the radius a single factor, because the shape must
    // stay a circle.
    if (!SetCircle(out.Circle, frame.ToBody.TransformPoint(Offset()), radius_ * frame.RadiusScale)) return false;
    out.Shape = &out.Circle;
    return true;
}

}  // namespace qv
