/*
 * Paints up to three sprites of a block and remembers their colours. The SetColor overloads end in
 * the three-colour one, which does the writing; the one taking a single colour first derives the
 * two shades by going to HSV and back. OnCreated must run first, since it finds the sprites.
 */
#include "tiles/color_block.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"

namespace qv {

namespace {

struct Hsv {
    float h, s, v;
};

// Hue is scaled to 0..1. Orange (1, 0.5, 0) has red as its maximum, so h is 0.5 / 6, about 0.083,
// with s and v both 1. Greys keep hue 0, and black gets saturation 0 to avoid dividing by zero.
Hsv ToHsv(Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    Hsv out{0.0f, max > 0.0f ? delta / max : 0.0f, max};
    if (delta > 0.0f) {
        float h;
        if (max == c.r) {
            h = (c.g - c.b) / delta;
        } else if (max == c.g) {
            h = 2.0f + (c.b - c.r) / delta;
        } else {
            h = 4.0f + (c.r - c.g) / delta;
        }
        h /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
        if (h < 0.0f) h += 1.0f;
        out.h = h;
    }
    return out;
}

// Back to RGB without clamping: saturation and value may leave [0, 1] and
// so may the channels (bright shades of a light colour exceed 1).
Color FromHsv(float h, float s, float v, float alpha) {
    if (s == 0.0f) return {v, v, v, alpha};
    if (v == 0.0f) return {0.0f, 0.0f, 0.0f, alpha};
    // The whole part of t picks one of six hue sectors and f is the position within it. Hue 0.25
    // gives t = 1.5, so full saturation and value yield (0.5, 1, 0).
    const float t = h * 6.0f;
    const float sector = std::floor(t);
    const float f = t - sector;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float u = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(sector)) {
        case -1: return {v, p, q, alpha};
        case 0: return {v, u, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, u, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {u, p, v, alpha};
        case 5: return {v, p, q, alpha};
        default: return {v, u, p, alpha};  // sector 6: h = 1
    }
}

}  // namespace

Color ColorBlock::TopShade(Color color) {
    const Hsv c = ToHsv(color);
    // A grey ends up with saturation -0.1, which lifts the other channels above v: 0.5 grey
    // becomes about (0.65, 0.708, 0.715).
    return FromHsv(std::fmod(c.h + 0.017f, 1.0f), c.s - 0.1f, c.v + 0.15f, color.a);
}

Color ColorBlock::BottomShade(Color color) {
    const Hsv c = ToHsv(color);
    // fmod keeps the sign of its input, so 1 is added first: hue 0.01 becomes 0.994, not -0.006.
    return FromHsv(std::fmod(c.h - 0.016f + 1.0f, 1.0f), c.s + 0.05f, c.v - 0.15f, color.a);
}

void ColorBlock::OnCreated() {
    mainSprite_ = SpriteSlots::Find(Object(), "mainSprite");
    topSprite_ = SpriteSlots::Find(Object(), "topSprite");
    bottomSprite_ = SpriteSlots::Find(Object(), "bottomSprite");
    // Starts from the template's own colours; a missing sprite leaves its colour white.
    if (mainSprite_ != nullptr) main_ = SpriteSlots::GetColor(*mainSprite_);
    if (topSprite_ != nullptr) top_ = SpriteSlots::GetColor(*topSprite_);
    if (bottomSprite_ != nullptr) bottom_ = SpriteSlots::GetColor(*bottomSprite_);
}

Color ColorBlock::MainColor() const { return main_; }

void ColorBlock::SetColor(Color main, Color top, Color bottom) {
    main_ = main;
    if (mainSprite_ != nullptr) SpriteSlots::SetColor(*mainSprite_, main);
    // A shade is stored only if its sprite exists, while the main colour is stored regardless.
    if (topSprite_ != nullptr) {
        top_ = top;
        SpriteSlots::SetColor(*topSprite_, top);
    }
    if (bottomSprite_ != nullptr) {
        bottom_ = bottom;
        SpriteSlots::SetColor(*bottomSprite_, bottom);
    }
}

void ColorBlock::SetColor(std::span<const std::array<uint8_t, 3>> rgbs) {
    // An empty palette entry leaves the current colours alone.
    if (rgbs.empty()) return;
    const Color main = ColorTable::Convert(rgbs[0]);
    const Color top = rgbs.size() >= 2 ? ColorTable::Convert(rgbs[1]) : Color::White();
    const Color bottom = rgbs.size() >= 3 ? ColorTable::Convert(rgbs[2]) : Color::White();
    SetColor(main, top, bottom);
}

// Derives both shades, unlike a span holding one triple, which makes them white.
void ColorBlock::SetColor(const std::array<uint8_t, 3>& rgb) { SetColor(ColorTable::Convert(rgb)); }

void ColorBlock::SetColor(Color color) { SetColor(color, TopShade(color), BottomShade(color)); }

}  // namespace qv
