#pragma once
// Colour conversions shared by tiles, the pixel background and previews: the
// 16-bit colour word (bit 15 opaque flag, red bits 10-14, green 5-9, blue
// 0-4; 0 = no colour), 5-bit quantisation, the named tile colours and the
// classic block palettes.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

// One 5-bit-per-component colour (red, green, blue, each 0..31).
using Rgb5 = std::array<uint8_t, 3>;

struct ColorTable {
    static constexpr uint16_t AlphaFlag = 0x8000;
    static constexpr Color Transparent{0.0f, 0.0f, 0.0f, 0.0f};

    static constexpr Color Blue{41 / 255.0f, 171 / 255.0f, 225 / 255.0f, 1.0f};
    static constexpr Color Red{241 / 255.0f, 110 / 255.0f, 170 / 255.0f, 1.0f};
    static constexpr Color DeepRed{241 / 255.0f, 60 / 255.0f, 110 / 255.0f, 1.0f};
    static constexpr Color Yellow{252 / 255.0f, 217 / 255.0f, 33 / 255.0f, 1.0f};
    static constexpr Color GreenBorder{0 / 255.0f, 144 / 255.0f, 54 / 255.0f, 1.0f};
    static constexpr Color Green{60 / 255.0f, 180 / 255.0f, 75 / 255.0f, 1.0f};
    static constexpr Color OrangeBorder{215 / 255.0f, 90 / 255.0f, 35 / 255.0f, 1.0f};
    static constexpr Color Orange{250 / 255.0f, 195 / 255.0f, 80 / 255.0f, 1.0f};

    // The colour word of a colour: 0 for transparent, else the opaque flag
    // with each component quantised to 5 bits (the colour's alpha is not kept).
    static uint16_t ToShort(Color color);

    // A word with the opaque flag decoded; any word without it is transparent.
    static Color Convert(uint16_t word);
    // Decodes the three 5-bit components of any word, flag or not (the word
    // 0 excepted by the callers that treat it as "no colour").
    static Color Decode(uint16_t word);
    // 5-bit components to a colour: (c * 8 + 4) / 255, all three 31 = white.
    static Color Convert(uint8_t r5, uint8_t g5, uint8_t b5);
    static Color Convert(const Rgb5& rgb) { return Convert(rgb[0], rgb[1], rgb[2]); }
    // The colour quantised to 5 bits per component and decoded again; alpha 1.
    static Color Convert(float r, float g, float b);
    static Color Convert(Color color) { return Convert(color.r, color.g, color.b); }
    // One component in 0..1 to 5 bits: truncate(v * 255 * 0.125).
    static uint8_t Convert(float v);

    // The palette's main, top and bottom colours (or only the main one); empty
    // for a key the table does not hold.
    static std::span<const Rgb5> GetClassic(int key);
    static const std::map<int, std::vector<Rgb5>>& Classic();
};

}  // namespace qv
