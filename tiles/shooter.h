#pragma once
// The one-way launcher: a landing on it sets the ball on its open face and
// flies it straight along the launcher's direction (any of the eight);
// a destructible launcher launches harder and vanishes on its first use.
#include "core/base_block.h"

namespace qv {

class SpriteRenderer;

class Shooter : public Cloneable<Shooter, BaseBlock> {
public:
    static constexpr float DestructibleFactor = 1.15f;
    static constexpr float DiagonalFactor = 0.71f;

    void OnCreated() override;
    void OnStart() override;
    void OnSetId(int32_t id) override;
    void OnSetDirection() override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    // A ball this launcher has just thrown leaves from beside its face and may
    // still touch it for a step: that touch does not end the throw.
    void OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    // Sideways launchers are classified before the others.
    int CollisionPriority() const override;
    TileKind Kind() const override { return TileKind::Shooter; }

    void Shoot(IBall& ball);
    void UpdateSprite();

    SpriteRenderer* borderSprite = nullptr;
    SpriteRenderer* arrowSprite = nullptr;
};

}  // namespace qv
