#pragma once
// A convex polygon of 3 to 8 points (slopes and wedges), moved by `Offset`, in
// the object's local space. Points that do not form a convex shape are
// replaced by their convex hull.
#include <span>
#include <vector>

#include "engine/physics/collider.h"

namespace qv {

class PolygonCollider : public Cloneable<PolygonCollider, Collider> {
public:
    static constexpr size_t MinPoints = 3;
    static constexpr size_t MaxPoints = 8;

    PolygonCollider();
    // Throws std::invalid_argument unless there are 3 to 8 points.
    explicit PolygonCollider(std::span<const Vec2> points, Vec2 offset = {});

    const std::vector<Vec2>& Points() const { return points_; }
    // Throws std::invalid_argument unless there are 3 to 8 points.
    void SetPoints(std::span<const Vec2> points);

protected:
    bool BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace qv
