#include "tiles/switch_block.h"

namespace qv {

void SwitchBlock::TriggerAll(bool value) {
    isOn = value;
    UpdateOthers();
    UpdateSprite();
}

void SwitchBlock::UpdateOthers() {
    const std::vector<ISwitchHandler*>* list = SwitchHandlers();
    if (list == nullptr) return;
    // A member may change the lists while it is told (it never should, but a
    // copy keeps the walk valid either way).
    const std::vector<ISwitchHandler*> handlers = *list;
    for (ISwitchHandler* h : handlers) {
        if (isOn) {
            h->TurnOn();
        } else {
            h->TurnOff();
        }
    }
}

void SwitchBlock::TurnOn() {
    isOn = true;
    UpdateSprite();
}

void SwitchBlock::TurnOff() {
    isOn = false;
    UpdateSprite();
}

void SwitchBlock::WriteState(StateFields& fields) const {
    fields.Bool("on", isOn);
}

}  // namespace qv
