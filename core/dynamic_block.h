#pragma once
// A block moved by the physics engine (falling, pushed, sent through a white
// hole). It keeps the simulator's grid in step with the cell it occupies.
#include <cstdint>

#include "core/base_block.h"
#include "core/parent_contracts.h"

namespace qv {

class DynamicBlock : public Cloneable<DynamicBlock, BaseBlock>, public IBlackholeHandler {
public:
    DynamicBlock() = default;
    DynamicBlock(const DynamicBlock& other)
        : Cloneable<DynamicBlock, BaseBlock>(other), IBlackholeHandler(), enabledForce(other.enabledForce) {}

    void OnStart() override;
    void OnReset() override;
    void OnChangedTilePosition() override;
    void OnPortal(BaseObject& portal) override;
    void OnFixedUpdate(float deltaTime) override;
    void OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) override;

    // Forbids rotation and allows movement along one axis (x when facing
    // sideways), when pushed by its own gravity or while not playing.
    void UpdateFreezePosition();

    Vec2i lastTilePosition;
    bool enabledForce = false;
    int32_t leftFrameCountIgnoreCollisionStay = 0;
};

}  // namespace qv
