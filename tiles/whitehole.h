#pragma once
// The exit of the black hole of the same shape: it only marks where things
// come out and shows its shape.
#include "core/base_tile.h"

namespace qv {

class SpriteRenderer;

enum class HoleShape { Rectangle = 0, Circle = 1 };

// "Rectangle" or "Circle".
const char* HoleShapeName(HoleShape shape);
// Exactly 1 is a circle; any other value a rectangle.
HoleShape HoleShapeFromValue(double value);

class Whitehole : public Cloneable<Whitehole, BaseTile> {
public:
    void OnCreated() override;
    void OnStart() override;
    void OnSetProperty(Property property, double value) override;

    HoleShape Shape() const { return shape; }

    SpriteRenderer* iconSprite = nullptr;
    HoleShape shape = HoleShape::Rectangle;
    void WriteState(StateFields& fields) const override;

private:
    void UpdateIcon();
};

}  // namespace qv
