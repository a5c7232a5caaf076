#pragma once
// A circle of `Radius` centred on `Offset` in the object's local space. The
// radius scales by the larger of the object's |scale x| and |scale y|.
#include "engine/physics/collider.h"

namespace qv {

class CircleCollider : public Cloneable<CircleCollider, Collider> {
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius, Vec2 offset = {});

    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    bool BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace qv
