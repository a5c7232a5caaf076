#pragma once
// The collectable star. A level is cleared when every star is collected. A
// rainbow star also launches the ball; a transparent star can be collected
// only while a star switch is triggered.
#include <string_view>

#include "core/base_tile.h"

namespace qv {

class SpriteRenderer;

class Star : public Cloneable<Star, BaseTile> {
public:
    static constexpr std::string_view SpriteNormal = "Star";
    static constexpr std::string_view SpriteTransparent = "TransparentStar";
    static constexpr std::string_view SpriteColor = "ColorStar";
    // Vertical speed given by a rainbow star: 1.25 times the bounce.
    static constexpr float RainbowJump = 10.625f;

    enum class Color { Normal = 0, Transparent = 1, Rainbow = 2 };

    void OnCreated() override;
    void OnReset() override;
    void OnSetProperty(Property property, double value) override;
    void OnTriggerEnterPlayer(IBall& ball) override { Collect(ball); }
    void OnTriggerStayPlayer(IBall& ball) override { Collect(ball); }
    void OnFixedUpdate(float deltaTime) override;
    uint32_t Groups() const override { return TileGroupStar; }

    void TurnOn();
    void TurnOff();
    Color StarColor() const { return color; }
    // The sprite the star shows now.
    std::string_view SpriteName() const { return spriteName_; }

    Color color = Color::Normal;
    float scale = 1.0f;
    SpriteRenderer* spriteRenderer = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    void Collect(IBall& ball);
    void UpdateSprite();
    void ShowSprite(std::string_view name);

    std::string_view spriteName_ = SpriteNormal;
};

}  // namespace qv
