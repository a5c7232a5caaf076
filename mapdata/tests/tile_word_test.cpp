#include <gtest/gtest.h>

#include "mapdata/color_table.h"
#include "mapdata/tiled.h"

namespace qv {
namespace {

TEST(TileWord, WorkedExampleOfRightFacingRedQuarterBlock) {
    const uint32_t raw = Tiled::ToRawId(102, ColorTable::Convert(uint16_t{0xFC00}), Vec2i{1, 0});
    EXPECT_EQ(raw, 0xFC002066u);
    EXPECT_EQ(raw & Tiled::GidFlag, 102u);
    EXPECT_EQ(Tiled::ExtractDirection(raw), (Vec2i{1, 0}));
    EXPECT_TRUE(Tiled::HasColor(raw));
    EXPECT_EQ(Tiled::ExtractColor(raw), (Color{252 / 255.0f, 4 / 255.0f, 4 / 255.0f, 1.0f}));
    EXPECT_EQ(Tiled::ToRawId(102, Vec2i{1, 0}), 0x2066u);
    EXPECT_FALSE(Tiled::HasColor(0x2066u));
}

TEST(TileWord, DirectionTableClockwiseFromUp) {
    const Vec2i expected[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Tiled::Directions[i], expected[i]);
        EXPECT_EQ(Tiled::CompressDirection(expected[i]), i);
        EXPECT_EQ(Tiled::CompressDirection(expected[i].ToFloat()), i);
        // Bit 15 and the colour word do not disturb the direction field.
        EXPECT_EQ(Tiled::ExtractDirection(0xFFFF8000u | (i << 12) | 7u), expected[i]);
    }
    EXPECT_EQ(Tiled::ExtractDirection(0x8005u), (Vec2i{0, 1}));  // direction bits 0, bit 15 set
    // Bits above the id survive in the word; the id is still bits 0-11.
    EXPECT_EQ(0xFFFFF7FFu & Tiled::GidFlag, 0x7FFu);
}

TEST(TileWord, VectorsOutsideTheTableCompressToUp) {
    const Vec2i vectors[] = {{2, 0}, {0, 0}, {0, 2}, {-2, -2}, {5, 1}};
    for (const auto v : vectors) EXPECT_EQ(Tiled::CompressDirection(v), 0) << v.x << "," << v.y;
    EXPECT_EQ(Tiled::CompressDirection(Vec2{0.5f, 0.0f}), 0);
    EXPECT_EQ(Tiled::CompressDirection(Vec2{-0.0f, -1.0f}), 4);
    // Written as up: the raw word carries no direction bits.
    EXPECT_EQ(Tiled::ToRawId(201, Vec2i{3, 3}), 201u);
}

TEST(TileWord, CompressDirectionOfAngles) {
    struct Case {
        float angle;
        uint8_t index;
    };
    const Case cases[] = {
        {0.0f, 0},    {90.0f, 6},   {180.0f, 4},  {270.0f, 2},   {-90.0f, 2},  {-270.0f, 6}, {45.0f, 7},
        {-45.0f, 1},  {315.0f, 1},  {135.0f, 5},  {30.0f, 0},    {360.0f, 0},  {-180.0f, 4}, {89.6f, 6},
        {90.4f, 6},   {44.5f, 0},   {45.5f, 0},   {-45.5f, 0},   {-44.5f, 0},  {450.0f, 0},  {-360.0f, 0},
        {-315.0f, 7}, {359.6f, 0},
    };
    // 44.5 -> -44 and 45.5 -> -46 (ties to even) are no multiples of 45; 450
    // leaves -90 after the remainder, which is no table angle either.
    for (const auto& c : cases) EXPECT_EQ(Tiled::CompressDirection(c.angle), c.index) << c.angle;
}

TEST(TileWord, ExtractColorDecodesAnyNonZeroWord) {
    EXPECT_EQ(Tiled::ExtractColor(uint16_t{0}), ColorTable::Transparent);
    EXPECT_EQ(Tiled::ExtractColor(0x2066u), ColorTable::Transparent);
    // 0x0001: flag clear, blue 1 -> a dark blue for tiles, transparent for the background.
    EXPECT_EQ(Tiled::ExtractColor(uint16_t{0x0001}), (Color{4 / 255.0f, 4 / 255.0f, 12 / 255.0f, 1.0f}));
    EXPECT_EQ(ColorTable::Convert(uint16_t{0x0001}), ColorTable::Transparent);
    EXPECT_EQ(Tiled::ExtractColor(0x7FFF0000u), Color::White());
}

}  // namespace
}  // namespace qv
