/*
 * Pins the conversion between 16-bit colour words and floating-point colours in both directions,
 * then the fixed colour constants and palettes. A word holds an opaque flag in its top bit and
 * five bits each for red, green and blue, from high to low. The round-trip test ties the two
 * directions together: decoding and then encoding must give back each opaque word.
 */
#include <gtest/gtest.h>

#include "mapdata/color_table.h"

namespace qv {
namespace {

Color Rgb8(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

TEST(ColorTable, WordDecodingTable) {
    struct Case {
        uint16_t word;
        Color color;
    };
    // A five-bit component c decodes to 8c + 4 out of 255, the middle of its range: 0xFFDE holds
    // 31, 30, 30 and gives 252, 244, 244. A word with all three at 31 is the exception and becomes
    // full white.
    const Case cases[] = {
        {0xFFFF, Color::White()},
        {0xFFDE, Rgb8(252, 244, 244)},
        {0xFC00, Rgb8(252, 4, 4)},
        {0x8000, Rgb8(4, 4, 4)},
        {0x83E0, Rgb8(4, 252, 4)},
        {0x801F, Rgb8(4, 4, 252)},
        {0x0000, ColorTable::Transparent},
        {0x7FFF, ColorTable::Transparent},  // no opaque flag
    };
    for (const auto& c : cases) EXPECT_EQ(ColorTable::Convert(c.word), c.color) << std::hex << c.word;
}

TEST(ColorTable, EncodingTable) {
    struct Case {
        Color color;
        uint16_t word;
    };
    // Zero alpha alone does not make the word 0: white with alpha 0 still gives 0xFFFF. Black with
    // an alpha near zero does, and the tolerance lies between 1e-6 and 1e-4.
    const Case cases[] = {
        {ColorTable::Blue, 0x96BC},  // 5, 21, 28
        {Color::White(), 0xFFFF},
        {Color::Black(), 0x8000},
        {Rgb8(255, 0, 0), 0xFC00},
        {Color{1, 1, 1, 0}, 0xFFFF},      // alpha is not stored
        {ColorTable::Transparent, 0x0000},
        {Color{0, 0, 0, 1e-6f}, 0x0000},  // within the transparency tolerance
        {Color{0, 0, 0, 1e-4f}, 0x8000},
        {Color{2.0f, -1.0f, 0.5f, 1}, 0xFC0F},  // out-of-range components saturate
    };
    for (const auto& c : cases) EXPECT_EQ(ColorTable::ToShort(c.color), c.word) << std::hex << c.word;
}

TEST(ColorTable, EightBitComponentsQuantiseToTheirTopFiveBits) {
    for (int k = 0; k < 256; ++k) {
        // Red rises while blue falls, so one pass covers both fields. For k = 100 red is 100 >> 3
        // = 12 and blue is 155 >> 3 = 19; the fraction is cut off, not rounded.
        const uint16_t word = ColorTable::ToShort(Rgb8(k, 0, 255 - k));
        EXPECT_EQ((word >> 10) & 31, k >> 3) << k;
        EXPECT_EQ(word & 31, (255 - k) >> 3) << k;
        EXPECT_EQ(ColorTable::Convert(static_cast<float>(k) / 255.0f), k >> 3) << k;
    }
}

TEST(ColorTable, DecodeThenEncodeKeepsEveryOpaqueWord) {
    // The counter is wider than the word because a uint16_t would wrap after 0xFFFF and the loop
    // would not end.
    for (uint32_t w = 0x8000; w <= 0xFFFF; ++w) {
        const auto word = static_cast<uint16_t>(w);
        ASSERT_EQ(ColorTable::ToShort(ColorTable::Convert(word)), word) << std::hex << w;
    }
    // 41, 171 and 225 shift down to 5, 21 and 28, the components of 0x96BC, so both calls must
    // land on the same decoded colour.
    EXPECT_EQ(ColorTable::Convert(Rgb8(41, 171, 225)), ColorTable::Convert(uint16_t{0x96BC}));
    EXPECT_EQ(ColorTable::Convert(uint8_t{31}, uint8_t{31}, uint8_t{31}), Color::White());
    // One component below 31 is enough to lose the white exception, so the 31s decode to 252 here.
    EXPECT_EQ(ColorTable::Convert(Rgb5{31, 31, 30}), Rgb8(252, 252, 244));
}

TEST(ColorTable, NamedColours) {
    EXPECT_EQ(ColorTable::Red, Rgb8(241, 110, 170));
    EXPECT_EQ(ColorTable::DeepRed, Rgb8(241, 60, 110));
    EXPECT_EQ(ColorTable::Yellow, Rgb8(252, 217, 33));
    EXPECT_EQ(ColorTable::GreenBorder, Rgb8(0, 144, 54));
    EXPECT_EQ(ColorTable::Green, Rgb8(60, 180, 75));
    EXPECT_EQ(ColorTable::OrangeBorder, Rgb8(215, 90, 35));
    EXPECT_EQ(ColorTable::Orange, Rgb8(250, 195, 80));
    EXPECT_EQ(ColorTable::AlphaFlag, 0x8000);
}

TEST(ColorTable, ClassicPalettes) {
    EXPECT_EQ(ColorTable::Classic().size(), 20u);
    const auto grey = ColorTable::GetClassic(1);
    ASSERT_EQ(grey.size(), 3u);
    EXPECT_EQ(grey[0], (Rgb5{22, 22, 22}));
    EXPECT_EQ(grey[1], (Rgb5{27, 27, 27}));
    EXPECT_EQ(grey[2], (Rgb5{20, 20, 20}));
    const auto single = ColorTable::GetClassic(15);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], (Rgb5{5, 5, 5}));
    EXPECT_EQ(ColorTable::GetClassic(5).size(), 1u);
    ASSERT_EQ(ColorTable::GetClassic(215).size(), 3u);
    EXPECT_EQ(ColorTable::GetClassic(215)[2], (Rgb5{13, 23, 19}));
    EXPECT_EQ(ColorTable::GetClassic(10)[2], (Rgb5{0, 14, 23}));
    // Palette numbers have gaps, and a number without a palette gives an empty result.
    for (const int missing : {0, 16, 167, 172, 210, 216}) EXPECT_TRUE(ColorTable::GetClassic(missing).empty()) << missing;
}

}  // namespace
}  // namespace qv
