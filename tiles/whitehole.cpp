/*
 * Keeps the hole's shape from the Shape property and rebuilds the icon name from it at start and
 * after each property write.
 */
#include "tiles/whitehole.h"

#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

const char* HoleShapeName(HoleShape shape) { return shape == HoleShape::Circle ? "Circle" : "Rectangle"; }

// Rounds first, so 0.5 up to just under 1.5 gives a circle, while 1.5 rounds to 2 and gives a
// rectangle.
HoleShape HoleShapeFromValue(double value) { return std::lround(value) == 1 ? HoleShape::Circle : HoleShape::Rectangle; }

void Whitehole::OnCreated() {
    BaseTile::OnCreated();
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
}

void Whitehole::OnStart() {
    BaseTile::OnStart();
    UpdateIcon();
}

void Whitehole::OnSetProperty(Property property, double value) {
    BaseTile::OnSetProperty(property, value);
    if (property == Property::Shape) shape = HoleShapeFromValue(value);
    UpdateIcon();
}

void Whitehole::UpdateIcon() {
    if (iconSprite != nullptr) SpriteSlots::SetSprite(*iconSprite, std::string("Whitehole") + HoleShapeName(shape));
}

void Whitehole::WriteState(StateFields& fields) const {
    fields.Text("shape", HoleShapeName(shape));
}

}  // namespace qv
