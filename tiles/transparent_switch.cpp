/*
 * Turns a hit on the top into a delayed flip of isOn, then passes the new state on. The hit only
 * arms a counter; OnFixedUpdate runs it down, flips the state and refreshes the others and the
 * icon. SwitchHandlers picks the map's list for the switch's colour.
 */
#include "tiles/transparent_switch.h"

#include "core/game_map.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/sprite_slots.h"

namespace qv {

void TransparentSwitch::OnCreated() {
    SwitchBlock::OnCreated();
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
}

void TransparentSwitch::OnStart() {
    SwitchBlock::OnStart();
    // A toggle still pending from before the start is dropped, and the state comes from the Toggle
    // property again.
    stateChangeNextFrame = 0;
    isOn = GetProperty(Property::Toggle) > 0.0f;
    UpdateOthers();
    UpdateSprite();
}

void TransparentSwitch::OnSetProperty(Property property, double value) {
    SwitchBlock::OnSetProperty(property, value);
    if (property == Property::Toggle) isOn = value == 1.0;
    if (property == Property::Color) color = value != 0.0 ? Transparent::Color::Orange : Transparent::Color::Green;
    UpdateSprite();
}

void TransparentSwitch::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    SwitchBlock::OnCollisionEnterPlayerTop(ball, normal);
    TriggerAllNextFrame();
}

void TransparentSwitch::OnFixedUpdate(float deltaTime) {
    SwitchBlock::OnFixedUpdate(deltaTime);
    if (stateChangeNextFrame <= 0) return;
    // Armed at 2, the counter goes to 1 on the first step and to 0 on the second, which flips.
    // Another hit in between sets it back to 2, so the two hits give one flip.
    if (--stateChangeNextFrame == 0) {
        isOn = !isOn;
        UpdateOthers();
        UpdateSprite();
    }
}

const std::vector<ISwitchHandler*>* TransparentSwitch::SwitchHandlers() {
    GameMap* map = GameMap::Instance(Ctx());
    if (map == nullptr) return nullptr;
    // Points into the map's own list, so the caller must not free it.
    return IsOrange() ? &map->Sorted().transparentOranges : &map->Sorted().transparentGreens;
}

std::string TransparentSwitch::IconName() const {
    return std::string("Switch") + (IsOrange() ? "Orange" : "Green") + (isOn ? "On" : "Off");
}

void TransparentSwitch::UpdateSprite() {
    if (iconSprite == nullptr) return;
    SpriteSlots::SetSprite(*iconSprite, IconName());
    // The icon sits on its own child: pressed down when off, raised when on.
    SceneObject& icon = iconSprite->Object();
    // When the renderer sits on the switch's own object, moving it would move the whole tile, so
    // the shift is left out.
    if (&icon != &Object()) {
        const Vec3 p = icon.LocalPosition();
        icon.SetLocalPosition(Vec3{p.x, isOn ? IconOffset : -IconOffset, p.z});
    }
}

void TransparentSwitch::WriteState(StateFields& fields) const {
    SwitchBlock::WriteState(fields);
    fields.Text("color", color == Transparent::Color::Orange ? "Orange" : "Green");
    fields.Int("toggleIn", stateChangeNextFrame);
}

}  // namespace qv
