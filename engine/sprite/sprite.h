#pragma once
// A sprite: a named rectangle of an atlas image, with the point it is placed
// by (pivot), an optional nine-slice border and the image's pixel density.
// Pure data: the pixels themselves belong to the renderer.
#include <cstdint>
#include <string>

#include "engine/math/vec.h"

namespace qv {

class SpriteAtlas;

// A pixel rectangle; x, y from the image's top-left corner.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Nine-slice border widths in pixels: left, bottom, right, top.
struct SpriteBorder {
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    std::string name;
    const SpriteAtlas* atlas = nullptr;
    PixelRect rect;
    // The point of the rectangle that sits at the drawing position, in
    // fractions of its size from the bottom-left corner ((0.5, 0.5) is the centre).
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;

    // The rectangle's size in world units at its own pixel density.
    Vec2 NaturalSize() const {
        return {static_cast<float>(rect.w) / pixelsPerUnit, static_cast<float>(rect.h) / pixelsPerUnit};
    }
};

}  // namespace qv
