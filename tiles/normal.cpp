/*
 * Hands each colour given to the block on to the ColorBlock of its scene object, which OnCreated
 * finds or adds.
 */
#include "tiles/normal.h"

#include "engine/math/rounding.h"
#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/color_block.h"

namespace qv {

ColorBlock& EnsureColorBlock(SceneObject& object) {
    if (auto* c = object.GetComponent<ColorBlock>()) return *c;
    return object.AddComponent<ColorBlock>();
}

void Normal::OnCreated() {
    BaseBlock::OnCreated();
    color = &EnsureColorBlock(Object());
}

void Normal::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    // Halves round to the even key, so 2.5 picks 2 and 3.5 picks 4.
    if (property == Property::Color) SetColor(ColorTable::GetClassic(RoundToIntHalfEven(static_cast<float>(value))));
}

void Normal::SetColor(Color c) {
    if (color != nullptr) color->SetColor(c);
}

void Normal::SetColor(std::span<const std::array<uint8_t, 3>> rgbs) {
    if (color != nullptr) color->SetColor(rgbs);
}

// White stands in when there is no colour block to ask.
Color Normal::WrittenColor() const { return color != nullptr ? color->MainColor() : Color::White(); }

}  // namespace qv
