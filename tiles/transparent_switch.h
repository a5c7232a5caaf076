#pragma once
// The transparent switch: a bounce on its top toggles, two physics steps
// later, every transparent block and switch of its colour.
#include "tiles/switch_block.h"
#include "tiles/transparent.h"

namespace qv {

class TransparentSwitch : public Cloneable<TransparentSwitch, SwitchBlock> {
public:
    static constexpr float IconOffset = 0.17f;

    void OnCreated() override;
    void OnStart() override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    void OnFixedUpdate(float deltaTime) override;
    uint32_t Groups() const override { return TileGroupTransparent; }
    bool IsOrange() const override { return color == Transparent::Color::Orange; }

    const std::vector<ISwitchHandler*>* SwitchHandlers() override;
    void UpdateSprite() override;
    // Arms the delayed toggle.
    void TriggerAllNextFrame() { stateChangeNextFrame = 2; }
    Transparent::Color CurrentColor() const { return color; }
    // The icon's sprite name: "Switch" + colour + "On"/"Off".
    std::string IconName() const;

    Transparent::Color color = Transparent::Color::Green;
    SpriteRenderer* iconSprite = nullptr;
    int32_t stateChangeNextFrame = 0;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
