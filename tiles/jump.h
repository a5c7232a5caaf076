#pragma once
// The bounce pad: a landing on it launches the ball higher than a block
// (1.5 times the bounce, 1.7 and breaking when destructible).
#include "core/base_block.h"

namespace qv {

class SpriteRenderer;

class Jump : public Cloneable<Jump, BaseBlock> {
public:
    static constexpr float Factor = 1.5f;
    static constexpr float DestructibleFactor = 1.7f;

    void OnCreated() override;
    void OnStart() override;
    void OnSetId(int32_t id) override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;

    // "DestructibleBlueBody" when destructible, else "BlueBody".
    void UpdateBorder();

    SpriteRenderer* borderSprite = nullptr;
};

}  // namespace qv
