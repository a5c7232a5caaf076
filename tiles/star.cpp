/*
 * Runs a star from its colour setting to its collection. Enter and stay contacts both end in
 * Collect, which deactivates the object, and that inactive state is what WriteState reports as
 * collected. A transparent star also polls the map's star switches each fixed step and turns its
 * collider on or off to match. The sprite name is remembered even without a renderer, so the
 * reported state does not depend on drawing.
 */
#include "tiles/star.h"

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/play_context.h"
#include "core/switch_contracts.h"
#include "engine/math/rounding.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Star::OnCreated() {
    BaseTile::OnCreated();
    spriteRenderer = SpriteSlots::Find(Object(), "spriteRenderer");
}

void Star::OnReset() {
    BaseTile::OnReset();
    // With its collider off, a transparent star gets no contact that could reach Collect until
    // TurnOn enables it.
    if (collider_ != nullptr) collider_->SetEnabled(color != Color::Transparent);
    UpdateSprite();
}

void Star::OnSetProperty(Property property, double value) {
    BaseTile::OnSetProperty(property, value);
    if (property == Property::Scale) scale = static_cast<float>(value);
    if (property == Property::Color) {
        const int c = RoundToIntHalfEven(static_cast<float>(value));
        // Value 1 is transparent and 2 is rainbow; anything else, 0 included, falls back to
        // normal.
        color = c == 1 ? Color::Transparent : c == 2 ? Color::Rainbow : Color::Normal;
    }
    UpdateSprite();
}

void Star::ShowSprite(std::string_view name) {
    spriteName_ = name;
    if (spriteRenderer != nullptr) SpriteSlots::SetSprite(*spriteRenderer, name);
}

void Star::UpdateSprite() {
    ShowSprite(color == Color::Rainbow ? SpriteColor : color == Color::Transparent ? SpriteTransparent : SpriteNormal);
    Object().SetLocalScale({scale, scale});
}

void Star::Collect(IBall& ball) {
    Player& player = ball.AsPlayer();
    // An invisible ball leaves the star in place; as stay contacts also come here, the star can
    // still be taken if the ability ends during the overlap.
    if (player.HasAbility(Ability::Invisible)) return;
    if (color == Color::Rainbow) {
        player.SetNormalStateWithKeepAcceleration();
        player.SetVelocityY(RainbowJump);
    }
    Effect::Star(Ctx(), Position());
    Object().SetActive(false);
}

void Star::TurnOn() {
    ShowSprite(SpriteNormal);
    if (collider_ != nullptr) collider_->SetEnabled(true);
}

void Star::TurnOff() {
    ShowSprite(SpriteTransparent);
    if (collider_ != nullptr) collider_->SetEnabled(false);
}

void Star::OnFixedUpdate(float /*deltaTime*/) {
    if (color != Color::Transparent) return;
    GameMap* map = GameMap::Instance(Ctx());
    if (map == nullptr) return;
    bool triggered = false;
    for (ITransparentStarSwitch* s : map->Sorted().starSwitches) {
        if (s->IsTriggered()) {
            triggered = true;
            break;
        }
    }
    // The collider's enabled flag doubles as the memory of the last state, so sprite and collider
    // change only when the switches' combined answer does.
    const bool enabled = collider_ != nullptr && collider_->Enabled();
    if (triggered && !enabled) TurnOn();
    if (!triggered && enabled) TurnOff();
}

void Star::WriteState(StateFields& fields) const {
    fields.Bool("collected", !Object().ActiveSelf());
    fields.Text("color", color == Color::Rainbow ? "Rainbow" : color == Color::Transparent ? "Transparent" : "Normal");
    fields.Text("shows", spriteName_);
}

}  // namespace qv
