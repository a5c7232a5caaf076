#pragma once
// A block that exists only while the switch of its colour is on: solid on
// the plain-block layer when on, faded and passed through when off.
#include "core/base_block.h"
#include "core/switch_contracts.h"

namespace qv {

class SpriteRenderer;

class Transparent : public Cloneable<Transparent, BaseBlock>, public ISwitchHandler {
public:
    enum class Color { Green = 0, Orange = 1 };
    static constexpr float OnAlpha = 1.0f;
    static constexpr float OffAlpha = 0.3f;

    void OnCreated() override;
    void OnSetProperty(Property property, double value) override;
    void TurnOn() override;
    void TurnOff() override;
    // The colour of the family (the tile-level colour operations stay too).
    using BaseBlock::SetColor;
    void SetColor(Color color);
    uint32_t Groups() const override { return TileGroupTransparent; }
    bool IsOrange() const override { return color == Color::Orange; }
    Color CurrentColor() const { return color; }
    bool IsOn() const { return isOn_; }

    SpriteRenderer* border = nullptr;
    SpriteRenderer* fill = nullptr;
    Color color = Color::Green;
    void WriteState(StateFields& fields) const override;

private:
    void SetAlpha(float alpha);
    bool isOn_ = false;
};

}  // namespace qv
