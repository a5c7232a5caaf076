/*
 * Keeps an on/off state that a landing on the top flips, and passes it on through UpdateOthers to
 * the handlers listed by SwitchHandlers. Reset and start both restore the state from the Toggle
 * property, but only start and a landing call UpdateOthers. The icon is redrawn after each change
 * of isOn.
 */
#include "tiles/power.h"

#include "core/game_map.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Power::OnCreated() {
    SwitchBlock::OnCreated();
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
}

void Power::OnReset() {
    SwitchBlock::OnReset();
    isOn = IsOriginToggle();
    UpdateSprite();
}

void Power::OnStart() {
    SwitchBlock::OnStart();
    isOn = IsOriginToggle();
    UpdateOthers();
    UpdateSprite();
}

void Power::OnSetProperty(Property property, double value) {
    SwitchBlock::OnSetProperty(property, value);
    if (property == Property::Toggle) isOn = value != 0.0;
    UpdateSprite();
}

void Power::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    SwitchBlock::OnCollisionEnterPlayerTop(ball, normal);
    // The flip comes first so that both calls below run with the new state.
    isOn = !isOn;
    UpdateOthers();
    UpdateSprite();
}

const std::vector<ISwitchHandler*>* Power::SwitchHandlers() {
    GameMap* map = GameMap::Instance(Ctx());
    // The pointer refers to the map's own list, not a copy, and is null when there is no map.
    return map != nullptr ? &map->Sorted().powerables : nullptr;
}

void Power::UpdateSprite() {
    if (iconSprite != nullptr) SpriteSlots::SetSprite(*iconSprite, isOn ? "PowerOn" : "PowerOff");
}

}  // namespace qv
