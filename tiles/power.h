#pragma once
// The power switch: a bounce on its top toggles every powered tile of the
// level (sparks, sliding blocks, elevators and the other power switches).
#include "tiles/switch_block.h"

namespace qv {

class SpriteRenderer;

class Power : public Cloneable<Power, SwitchBlock> {
public:
    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    uint32_t Groups() const override { return TileGroupPowerable; }

    const std::vector<ISwitchHandler*>* SwitchHandlers() override;
    void UpdateSprite() override;
    // The state the level starts with: on when "Toggle" is at least 1.
    bool IsOriginToggle() { return GetProperty(Property::Toggle) >= 1.0f; }

    SpriteRenderer* iconSprite = nullptr;
};

}  // namespace qv
