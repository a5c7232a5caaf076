#pragma once
// A laser rotator: a block with ports. A beam entering through one port
// leaves through every other port; a beam hitting a side without a port ends.
#include <vector>

#include "core/base_block.h"
#include "tiles/ilaser_reflection_handler.h"

namespace qv {

class SpriteRenderer;

class LaserRotater : public Cloneable<LaserRotater, BaseBlock>, public ILaserReflectionHandler {
public:
    void ReadTemplate(const nlohmann::json& tile) override;
    void OnCreated() override;
    void OnReset() override;

    int GetReflectionAngles(Vec2i input, Outputs& output) override;
    Vec2 GetReflectionPosition() override { return Position(); }
    void OnEnterLaser(LaserChild& segment) override;
    void OnExitLaser(LaserChild& segment) override;
    BaseObject* GetReflectionTransform() override { return this; }

    // The glow is shown (alpha 1) while a beam passes.
    float BeamAlpha() const;

    SpriteRenderer* beamSprite = nullptr;
    std::vector<Vec2i> Angles;  // the ports in the unrotated frame
    std::vector<LaserChild*> laserChildren;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
