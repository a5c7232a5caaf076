#pragma once
// The falling block: half transparent and fixed in place until the ball
// lands on it; then it turns solid-looking and falls against its facing,
// carrying a ball caught under it down with it. A magnet holds it as a
// kinematic body.
#include <vector>

#include "core/dynamic_block.h"

namespace qv {

class SpriteRenderer;

class Drop : public Cloneable<Drop, DynamicBlock> {
public:
    static constexpr float FrozenAlpha = 0.5f;

    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnFixedUpdate(float deltaTime) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    void OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void OnAddState(int32_t state) override;
    void OnRemoveState(int32_t state) override;
    TileKind Kind() const override { return TileKind::Drop; }

    bool IsFalling() const { return enabledForce; }
    float Alpha() const;

    std::vector<SpriteRenderer*> spriteRenderers;
    void WriteState(StateFields& fields) const override;

private:
    void Freeze();
    void Melt();
    void SetAlpha(float alpha);
};

}  // namespace qv
