#pragma once
// A portal of a coloured pair: whatever runs into its mouth (the face in its
// direction) leaves through the mouth of its partner with position, velocity
// and facing turned to match; its other faces are a solid block. It also
// carries laser beams, stepping blocks and magnet moves to its partner.
#include "ball/iportal_exit.h"
#include "core/base_block.h"
#include "tiles/ilaser_reflection_handler.h"

namespace qv {

class SpriteRenderer;

class Portal : public Cloneable<Portal, BaseBlock>, public IPortalExit, public ILaserReflectionHandler {
public:
    enum class Color { Blue = 0, Red = 1 };

    void OnCreated() override;
    void OnStart() override;
    void OnRelease() override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnterOther(BaseObject* obj) override;
    // Asked when a magnet moves the portal: a chain lying out of its mouth
    // along `dir` and ending on a solid tile holds it.
    bool OnCanMove(Vec2 dir) override;

    // Carries a physics object out of the partner's mouth. Objects moving out
    // of this mouth stay unless `ignoreDot`.
    void MoveObjectToWayout(BaseObject& target, bool ignoreDot);
    // Carries a grid tile to the cell in front of the partner's mouth.
    void MoveTileToWayout(BaseTile& target);
    // Turns a tile's facing to match the partner's mouth.
    void ApplyDirection(BaseTile& target);

    Portal* Partner() const { return wayOut; }
    Color PortalColor() const { return color; }

    // IPortalExit
    BaseObject* WayOut() const override { return wayOut; }

    // ILaserReflectionHandler: a beam into the mouth continues out of the partner.
    int GetReflectionAngles(Vec2i input, Outputs& output) override;
    Vec2 GetReflectionPosition() override;
    void OnEnterLaser(LaserChild& /*segment*/) override {}
    void OnExitLaser(LaserChild& /*segment*/) override {}
    BaseObject* GetReflectionTransform() override { return wayOut; }

    SpriteRenderer* spriteRenderer = nullptr;
    Color color = Color::Blue;
    Portal* wayOut = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    void UpdateSprite();
};

}  // namespace qv
