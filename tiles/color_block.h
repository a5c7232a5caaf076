#pragma once
// Colours a block in three tones: its main sprite, and the lighter top and
// darker bottom shade sprites where the template has them. A plain scene
// component beside the block's behaviour; it finds its sprites by role
// ("mainSprite", "topSprite", "bottomSprite").
#include <array>
#include <cstdint>
#include <span>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class SpriteRenderer;

class ColorBlock : public Cloneable<ColorBlock> {
public:
    void OnCreated() override;

    void SetColor(Color main, Color top, Color bottom);
    // One to three 5-bit triples (a classic palette entry): main, then top
    // and bottom where given, opaque white otherwise.
    void SetColor(std::span<const std::array<uint8_t, 3>> rgbs);
    void SetColor(const std::array<uint8_t, 3>& rgb);
    // The two shades derived in HSV space from the main colour.
    void SetColor(Color color);

    Color MainColor() const;
    Color TopColor() const { return top_; }
    Color BottomColor() const { return bottom_; }
    bool HasTop() const { return topSprite_ != nullptr; }
    bool HasBottom() const { return bottomSprite_ != nullptr; }

    // The shades of `color`: top (H + 0.017, S − 0.1, V + 0.15) and bottom
    // (H − 0.016, S + 0.05, V − 0.15), converted back without clamping.
    static Color TopShade(Color color);
    static Color BottomShade(Color color);

private:
    SpriteRenderer* mainSprite_ = nullptr;
    SpriteRenderer* topSprite_ = nullptr;
    SpriteRenderer* bottomSprite_ = nullptr;
    Color main_ = Color::White();
    Color top_ = Color::White();
    Color bottom_ = Color::White();
};

}  // namespace qv
