#pragma once
// A block that switches a group of tiles on and off: it holds the group's
// state and tells every member (itself and its sibling switches included)
// whenever the state changes.
#include <vector>

#include "core/base_block.h"
#include "core/switch_contracts.h"

namespace qv {

class SwitchBlock : public BaseBlock, public ISwitchHandler {
public:
    bool IsOn() const { return isOn; }
    // Sets the state, tells the group and refreshes the look (the editor
    // uses this after placing a switch).
    void TriggerAll(bool value);
    // Tells every member of the group the current state, in list order.
    void UpdateOthers();
    // A sibling switch told by another: mirror the state, no propagation.
    void TurnOn() override;
    void TurnOff() override;

    virtual const std::vector<ISwitchHandler*>* SwitchHandlers() = 0;
    virtual void UpdateSprite() = 0;

    bool isOn = false;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
