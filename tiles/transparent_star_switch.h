#pragma once
// The star switch: triggered by anything resting in it or a laser beam
// crossing it, and for one more physics step after; while any star switch of
// the level is triggered, transparent stars can be collected.
#include <string_view>

#include "core/base_tile.h"
#include "core/switch_contracts.h"

namespace qv {

class SpriteRenderer;

class TransparentStarSwitch : public Cloneable<TransparentStarSwitch, BaseTile>, public ITransparentStarSwitch {
public:
    static constexpr std::string_view SpriteNameOn = "StarSwitchOn";
    static constexpr std::string_view SpriteNameOff = "StarSwitchOff";

    void OnCreated() override;
    void OnReset() override;
    // Any collider staying in the trigger, the ball's included.
    void OnTriggerStay(Collider& other) override;
    // A laser beam crosses the switch this step.
    void OnTriggerStayRaycast();
    void OnLateFixedUpdate(float deltaTime) override;
    bool CanEnterPortal() const override { return false; }
    bool IsTriggered() const override { return isTriggered; }
    std::string_view SpriteName() const { return spriteName_; }

    SpriteRenderer* iconSprite = nullptr;
    bool isTriggered = false;
    int32_t leftFrameForKeepTurnOn = 0;
    void WriteState(StateFields& fields) const override;

private:
    void Show(std::string_view name);
    std::string_view spriteName_ = SpriteNameOff;
};

}  // namespace qv
