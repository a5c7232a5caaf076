#pragma once
// The ability pickup: touching it grants the ball its ability (or, for
// "Visible", takes invisibility away) and it disappears until the next reset.
#include <string_view>

#include "core/base_tile.h"

namespace qv {

class SpriteRenderer;

class BaseItem : public Cloneable<BaseItem, BaseTile> {
public:
    void OnCreated() override;
    void OnSetProperty(Property property, double value) override;
    void OnTriggerEnterPlayer(IBall& ball) override { Pick(ball); }
    void OnTriggerStayPlayer(IBall& ball) override { Pick(ball); }

    // The sprite named after the ability; the shadow visual only for Shadow;
    // half transparent for Invisible.
    void UpdateSpriteAndName();
    int32_t ItemAbility() const { return ability; }
    std::string_view SpriteName() const { return spriteName_; }
    float SpriteAlpha() const { return alpha_; }

    // The name of one ability flag ("Dash", "DoubleJump" ...); "" if none.
    static std::string_view AbilityName(int32_t ability);

    SceneObject* shadowEffect = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;
    int32_t ability = 0;
    void WriteState(StateFields& fields) const override;

private:
    void Pick(IBall& ball);

    std::string_view spriteName_;
    float alpha_ = 1.0f;
};

}  // namespace qv
