/*
 * Makes one block solid or passable by changing sprite alpha, collider and layer together, so that
 * looks and physics agree. OnCreated finds the two sprites the other methods write to; either may
 * be null and is then skipped. TurnOn and TurnOff do the switching, and a property write repaints
 * the block and leaves it off.
 */
#include "tiles/transparent.h"

#include "core/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Transparent::OnCreated() {
    BaseBlock::OnCreated();
    border = SpriteSlots::Find(Object(), "border");
    fill = SpriteSlots::Find(Object(), "fill");
}

void Transparent::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Color) color = value != 0.0 ? Color::Orange : Color::Green;
    SetColor(color);
    // Whichever property was written, the block ends up off, so it needs a TurnOn afterwards to
    // become solid again.
    TurnOff();
}

void Transparent::SetAlpha(float alpha) {
    if (border != nullptr) SpriteSlots::SetAlpha(*border, alpha);
    if (fill != nullptr) SpriteSlots::SetAlpha(*fill, alpha);
}

void Transparent::TurnOn() {
    isOn_ = true;
    SetAlpha(OnAlpha);
    if (collider_ != nullptr) collider_->SetEnabled(true);
    Object().SetLayer(LayerMask::Normal);
}

void Transparent::TurnOff() {
    isOn_ = false;
    SetAlpha(OffAlpha);
    if (collider_ != nullptr) collider_->SetEnabled(false);
    Object().SetLayer(LayerMask::Transparent);
}

void Transparent::SetColor(Color c) {
    color = c;
    const bool orange = c == Color::Orange;
    // Each sprite keeps the alpha it had.
    if (border != nullptr) {
        SpriteSlots::SetColor(*border, (orange ? ColorTable::OrangeBorder : ColorTable::GreenBorder)
                                           .WithAlpha(SpriteSlots::GetColor(*border).a));
    }
    if (fill != nullptr) {
        SpriteSlots::SetColor(*fill, (orange ? ColorTable::Orange : ColorTable::Green)
                                         .WithAlpha(SpriteSlots::GetColor(*fill).a));
    }
}

void Transparent::WriteState(StateFields& fields) const {
    fields.Bool("on", isOn_);
    fields.Text("color", color == Color::Orange ? "Orange" : "Green");
    // Read from the collider itself, not from isOn_, so it reports what physics sees; without a
    // collider the block counts as not solid.
    fields.Bool("solid", collider_ != nullptr && collider_->Enabled() && !collider_->IsTrigger());
}

}  // namespace qv
