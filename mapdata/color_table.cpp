/*
 * Converts colours between floats and 16-bit words with 5 bits per component, and holds the
 * classic palettes. Encoding truncates each component and adds the opaque flag; decoding splits
 * the word and rebuilds each component at the middle of its step. A decoded colour therefore
 * differs slightly from the original, but encoding it again gives the same 5-bit values.
 */
#include "mapdata/color_table.h"

#include <cmath>

namespace qv {

namespace {

constexpr uint8_t kMax5 = 31;

// Squared distance below which a colour counts as transparent.
constexpr float kTransparentEpsilon = 9.9999994e-11f;

// Compares all four components, so alpha 0 alone is not enough: white with alpha 0 still becomes
// an opaque word.
bool IsTransparent(Color c) {
    const float dr = c.r - ColorTable::Transparent.r;
    const float dg = c.g - ColorTable::Transparent.g;
    const float db = c.b - ColorTable::Transparent.b;
    const float da = c.a - ColorTable::Transparent.a;
    return dr * dr + dg * dg + db * db + da * da < kTransparentEpsilon;
}

// The added 4 is half a step: 10 gives 84/255, which converts back to 10.5 and truncates to 10
// despite float rounding.
float Component(uint8_t c5) { return static_cast<float>(c5 * 8 + 4) / 255.0f; }

}  // namespace

uint8_t ColorTable::Convert(float v) {
    const float scaled = (v * 255.0f) * 0.125f;
    // Components outside 0..1 (or NaN) must not spill into the neighbouring
    // bit fields of a colour word.
    if (!(scaled > 0.0f)) return 0;
    // 1.0 scales to 31.875 and ends here. The clamp also keeps huge values away from a cast that
    // could not hold them.
    if (scaled >= static_cast<float>(kMax5)) return kMax5;
    return static_cast<uint8_t>(scaled);  // truncation
}

uint16_t ColorTable::ToShort(Color color) {
    if (IsTransparent(color)) return 0;
    const unsigned r5 = Convert(color.r);
    const unsigned g5 = Convert(color.g);
    const unsigned b5 = Convert(color.b);
    // The flag keeps opaque black, 0x8000, apart from 0, which means no colour.
    return static_cast<uint16_t>(AlphaFlag | (r5 << 10) | (g5 << 5) | b5);
}

Color ColorTable::Convert(uint8_t r5, uint8_t g5, uint8_t b5) {
    if (r5 > kMax5) r5 = kMax5;
    if (g5 > kMax5) g5 = kMax5;
    if (b5 > kMax5) b5 = kMax5;
    // The formula would give only 252/255 for 31, so full white is set apart; {31, 31, 30} still
    // follows the formula.
    if (r5 == kMax5 && g5 == kMax5 && b5 == kMax5) return {1.0f, 1.0f, 1.0f, 1.0f};
    return {Component(r5), Component(g5), Component(b5), 1.0f};
}

Color ColorTable::Decode(uint16_t word) {
    return Convert(static_cast<uint8_t>((word >> 10) & kMax5), static_cast<uint8_t>((word >> 5) & kMax5),
                   static_cast<uint8_t>(word & kMax5));
}

Color ColorTable::Convert(uint16_t word) {
    if ((word & AlphaFlag) == 0) return Transparent;
    return Decode(word);
}

// The inner calls return uint8_t, which selects the 5-bit overload; a float result would call this
// function again.
Color ColorTable::Convert(float r, float g, float b) { return Convert(Convert(r), Convert(g), Convert(b)); }

const std::map<int, std::vector<Rgb5>>& ColorTable::Classic() {
    // Built on the first call and kept until the program ends, so spans from GetClassic stay
    // valid.
    static const std::map<int, std::vector<Rgb5>> palettes = {
        {1, {{22, 22, 22}, {27, 27, 27}, {20, 20, 20}}},
        {2, {{20, 15, 10}, {24, 19, 13}, {14, 9, 4}}},
        {3, {{20, 15, 10}, {17, 24, 7}, {14, 9, 4}}},
        {4, {{29, 30, 31}, {31, 31, 31}, {24, 29, 31}}},
        {5, {{7, 23, 27}}},
        {6, {{30, 24, 9}, {31, 29, 14}, {27, 11, 4}}},
        {7, {{29, 29, 29}, {30, 30, 30}, {25, 25, 25}}},
        {8, {{19, 16, 14}, {24, 22, 19}, {14, 12, 10}}},
        {9, {{12, 25, 28}, {22, 30, 31}, {5, 21, 28}}},
        {10, {{5, 21, 28}, {12, 26, 28}, {0, 14, 23}}},
        {11, {{14, 12, 10}, {19, 16, 14}, {10, 8, 8}}},
        {12, {{14, 14, 14}, {17, 17, 17}, {6, 6, 6}}},
        {13, {{15, 25, 28}, {26, 30, 31}, {17, 30, 31}}},
        {14, {{29, 21, 16}, {30, 24, 3}, {30, 18, 3}}},
        {15, {{5, 5, 5}}},
        {211, {{29, 8, 5}, {30, 13, 9}, {24, 4, 4}}},
        {212, {{21, 3, 24}, {26, 8, 27}, {15, 2, 19}}},
        {213, {{7, 24, 2}, {15, 26, 9}, {6, 18, 1}}},
        {214, {{30, 12, 25}, {31, 19, 29}, {25, 8, 20}}},
        {215, {{18, 28, 24}, {24, 31, 29}, {13, 23, 19}}},
    };
    return palettes;
}

// Keys 5 and 15 hold a single colour, so check the size before reading a second or third.
std::span<const Rgb5> ColorTable::GetClassic(int key) {
    const auto& palettes = Classic();
    const auto it = palettes.find(key);
    if (it == palettes.end()) return {};
    return it->second;
}

}  // namespace qv
