#pragma once
// Contracts of the switch family: things a power switch turns on and off, and
// star switches that report whether they have been triggered.

namespace qv {

class ISwitchHandler {
public:
    virtual ~ISwitchHandler() = default;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
};

class ITransparentStarSwitch {
public:
    virtual ~ITransparentStarSwitch() = default;
    virtual bool IsTriggered() const = 0;
};

}  // namespace qv
