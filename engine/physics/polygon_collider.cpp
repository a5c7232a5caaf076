/*
 * Keeps the polygon's points exactly as given and, for each shape request, moves them by the
 * offset and through the frame into one fixed array for SetConvexHull. A wrong number of points
 * throws when it is set, while a degenerate outline only makes BuildShape return false.
 */
#include "engine/physics/polygon_collider.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/physics/shape_buffer.h"

namespace qv {

PolygonCollider::PolygonCollider() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}} {}

PolygonCollider::PolygonCollider(std::span<const Vec2> points, Vec2 offset) {
    SetPoints(points);
    SetOffset(offset);
}

void PolygonCollider::SetPoints(std::span<const Vec2> points) {
    if (points.size() < MinPoints || points.size() > MaxPoints) {
        throw std::invalid_argument("PolygonCollider: needs 3 to 8 points, got " + std::to_string(points.size()));
    }
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

bool PolygonCollider::BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const {
    // SetPoints and the three default points keep points_ within this array's size.
    std::array<Vec2, MaxPoints> placed{};
    for (size_t i = 0; i < points_.size(); ++i) placed[i] = frame.ToBody.TransformPoint(points_[i] + Offset());
    if (!SetConvexHull(out.Polygon, std::span<const Vec2>(placed.data(), points_.size()))) return false;
    out.Shape = &out.Polygon;
    return true;
}

}  // namespace qv
