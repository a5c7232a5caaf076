#pragma once
// A powered hazard: deadly to the touch while the power is on, harmless and
// faded while it is off.
#include "core/base_tile.h"
#include "core/switch_contracts.h"

namespace qv {

class SpriteRenderer;

class Spark : public Cloneable<Spark, BaseTile>, public ISwitchHandler {
public:
    static constexpr float OnAlpha = 1.0f;
    static constexpr float OffAlpha = 0.4f;

    void OnCreated() override;
    void OnReset() override;
    void OnTriggerEnterPlayer(IBall& ball) override { Touch(ball); }
    void OnTriggerStayPlayer(IBall& ball) override { Touch(ball); }
    void TurnOn() override;
    void TurnOff() override;
    uint32_t Groups() const override { return TileGroupPowerable; }
    bool IsOn() const { return isOn; }

    SpriteRenderer* borderSprite = nullptr;
    SpriteRenderer* iconSprite = nullptr;
    bool isOn = true;
    void WriteState(StateFields& fields) const override;

private:
    void Touch(IBall& ball);
    void Show(bool on);
};

}  // namespace qv
