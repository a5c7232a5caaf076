/*
 * Holds a short-lived trigger flag that contact renews and the late physics step runs down.
 * OnTriggerStay and the laser path share one entry, which sets the flag and its countdown. The
 * late step first picks the icon from all the star switches in the map's list, then ages its own
 * flag.
 */
#include "tiles/transparent_star_switch.h"

#include "core/game_map.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

void TransparentStarSwitch::OnCreated() {
    BaseTile::OnCreated();
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
}

void TransparentStarSwitch::OnReset() {
    BaseTile::OnReset();
    isTriggered = false;
    leftFrameForKeepTurnOn = 0;
    Show(SpriteNameOff);
}

void TransparentStarSwitch::OnTriggerStay(Collider& /*other*/) { OnTriggerStayRaycast(); }

void TransparentStarSwitch::OnTriggerStayRaycast() {
    isTriggered = true;
    leftFrameForKeepTurnOn = 1;
}

void TransparentStarSwitch::Show(std::string_view name) {
    spriteName_ = name;
    if (iconSprite != nullptr) SpriteSlots::SetSprite(*iconSprite, name);
}

void TransparentStarSwitch::OnLateFixedUpdate(float /*deltaTime*/) {
    // Every star switch of the level lights while any one is triggered.
    bool any = false;
    if (GameMap* map = GameMap::Instance(Ctx())) {
        for (const ITransparentStarSwitch* s : map->Sorted().starSwitches) {
            if (s->IsTriggered()) {
                any = true;
                break;
            }
        }
    }
    Show(any ? SpriteNameOn : SpriteNameOff);
    // Runs after the icon is chosen. With the count at 1, the first pass lowers it to 0 and keeps
    // the flag; the next finds 0 and clears it, unless contact has set it back to 1.
    if (isTriggered) {
        const int32_t k = leftFrameForKeepTurnOn;
        leftFrameForKeepTurnOn = k - 1;
        if (k <= 0) {
            isTriggered = false;
            leftFrameForKeepTurnOn = 0;
        }
    }
}

void TransparentStarSwitch::WriteState(StateFields& fields) const {
    fields.Bool("triggered", isTriggered);
    fields.Int("keep", leftFrameForKeepTurnOn);
}

}  // namespace qv
