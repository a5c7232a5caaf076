#pragma once
// A black hole sends the ball, and every object that can be relocated
// (IBlackholeHandler), out of the white hole of the same shape. Linked, it
// also carries laser beams on from the white hole. Unlinked, it does nothing.
#include "core/base_block.h"
#include "tiles/ilaser_reflection_handler.h"
#include "tiles/whitehole.h"

namespace qv {

class BoxCollider;
class SpriteRenderer;

class Blackhole : public Cloneable<Blackhole, BaseBlock>, public ILaserReflectionHandler {
public:
    static constexpr int Priority = 5;

    void OnCreated() override;
    void OnStart() override;
    void OnRelease() override;
    void OnSetProperty(Property property, double value) override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void OnTriggerEnterOther(BaseObject* obj) override;
    int CollisionPriority() const override { return Priority; }

    HoleShape Shape() const { return shape; }
    Whitehole* Linked() const { return whitehole; }
    bool HasWhitehole() const { return whitehole != nullptr; }
    // The white hole's cell, or this hole's own cell when unlinked.
    Vec2i WhiteholeTilePosition() const;

    // ILaserReflectionHandler: a beam goes on from the white hole unchanged.
    int GetReflectionAngles(Vec2i input, Outputs& output) override;
    Vec2 GetReflectionPosition() override;
    void OnEnterLaser(LaserChild& /*segment*/) override {}
    void OnExitLaser(LaserChild& /*segment*/) override {}
    BaseObject* GetReflectionTransform() override;

    SpriteRenderer* iconSprite = nullptr;
    HoleShape shape = HoleShape::Rectangle;
    Whitehole* whitehole = nullptr;
    BoxCollider* boxCollider2D = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    void UpdateIcon();
};

}  // namespace qv
