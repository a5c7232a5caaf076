/*
 * Derives the pickup's whole look from its ability value and applies that ability to the ball on
 * touch. Setting a property refreshes the look, while the enter and stay callbacks share one pick
 * routine that ends by deactivating the object.
 */
#include "tiles/base_item.h"

#include "ball/ability.h"
#include "ball/player.h"
#include "ball/return_object.h"
#include "core/play_context.h"
#include "engine/math/rounding.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

std::string_view BaseItem::AbilityName(int32_t a) {
    // Matches one flag exactly, so a value combining several gives "". The results view string
    // literals, which is why spriteName_ can keep one without owning it.
    switch (a) {
        case Ability::Dash: return "Dash";
        case Ability::DoubleJump: return "DoubleJump";
        case Ability::Invisible: return "Invisible";
        case Ability::Visible: return "Visible";
        case Ability::Teleport: return "Teleport";
        case Ability::Return: return "Return";
        case Ability::Spin: return "Spin";
        case Ability::Fly: return "Fly";
        case Ability::Shadow: return "Shadow";
        case Ability::Reverse: return "Reverse";
        case Ability::WallSlide: return "WallSlide";
        case Ability::Hide: return "Hide";
        case Ability::ControlLock: return "ControlLock";
        default: return "";
    }
}

void BaseItem::OnCreated() {
    BaseTile::OnCreated();
    spriteRenderer = SpriteSlots::Find(Object(), "spriteRenderer");
    shadowEffect = Object().FindChild("ShadowEffect");
}

void BaseItem::OnSetProperty(Property property, double value) {
    BaseTile::OnSetProperty(property, value);
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    if (property == Property::Item) ability = RoundToIntHalfEven(static_cast<float>(value));
    UpdateSpriteAndName();
}

void BaseItem::UpdateSpriteAndName() {
    spriteName_ = AbilityName(ability);
    alpha_ = ability == Ability::Invisible ? 0.5f : 1.0f;
    if (spriteRenderer != nullptr) {
        SpriteSlots::SetSprite(*spriteRenderer, spriteName_);
        SpriteSlots::SetAlpha(*spriteRenderer, alpha_);
    }
    if (shadowEffect != nullptr) shadowEffect->SetActive(ability == Ability::Shadow);
}

void BaseItem::Pick(IBall& ball) {
    Player& player = ball.AsPlayer();
    // Visible is never added as an ability; it just cancels Invisible.
    if (ability == Ability::Visible) {
        player.RemoveAbility(Ability::Invisible);
    } else {
        player.AddAbility(ability);
    }
    // The return marker goes where the item lies, not where the ball is.
    if (ability == Ability::Return) ReturnObject::Show(Ctx(), Position());
    Object().SetActive(false);
}

void BaseItem::WriteState(StateFields& fields) const {
    fields.Text("ability", AbilityName(ability));
    // Reads the object's own active flag, the one Pick clears, so an inactive parent does not
    // count as picked.
    fields.Bool("picked", !Object().ActiveSelf());
}

}  // namespace qv
