#pragma once
// The sliding block: powered it rests where it was placed; when the power
// goes off it slides one cell back against its direction (3 cells per
// second, slowing over the last 0.2 cell), and out again when it comes on.
#include "core/base_block.h"
#include "core/switch_contracts.h"
#include "engine/task/task.h"

namespace qv {

class SpriteRenderer;

class ElectricWhite : public Cloneable<ElectricWhite, BaseBlock>, public ISwitchHandler {
public:
    static constexpr float Speed = 3.0f;

    void OnCreated() override;
    void OnReset() override;
    void OnChangedPosition() override;
    void TurnOn() override { Switch(true); }
    void TurnOff() override { Switch(false); }
    uint32_t Groups() const override { return TileGroupPowerable; }
    bool IsOn() const { return isOn; }
    Vec2 OnPosition() const { return onPosition; }

    SpriteRenderer* arrowSprite = nullptr;
    bool isOn = true;
    Vec2 onPosition;
    void WriteState(StateFields& fields) const override;

private:
    void Switch(bool on);
    Task<> Slide(bool on, CancellationToken token);
};

}  // namespace qv
