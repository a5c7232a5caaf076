#pragma once
// A rectangle of `Size` centred on `Offset` in the object's local space.
#include "engine/physics/collider.h"

namespace qv {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, Vec2 offset = {});

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    bool BuildShape(const ShapeFrame& frame, ShapeBuffer& out) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace qv
