/*
 * Checks how a block's colours are derived, stored and passed on to its sprites, and how classic
 * spike ids map to palette keys. The shade tests call static functions on plain colours, while the
 * sprite tests build a small block in a scene and compare both what the ColorBlock reports and
 * what its renderers hold.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/sprite/sprite_renderer.h"
#include "mapdata/color_table.h"
#include "tiles/color_block.h"
#include "tiles/spike.h"

namespace qv::test {
namespace {

void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    // Alpha gets a tighter tolerance than the colour channels because the shades are expected to
    // carry it through unchanged, as the grey case does with 0.25.
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

TEST(ColorBlockShades, DerivedInHsvWithoutClamping) {
    // Pure red is (H 0, S 1, V 1): the top shade goes above 1, the bottom
    // below 0, and neither is clamped.
    ExpectColor(ColorBlock::TopShade({1, 0, 0, 1}), {1.15f, 0.220570f, 0.115f, 1});
    ExpectColor(ColorBlock::BottomShade({1, 0, 0, 1}), {0.85f, -0.0425f, 0.04318f, 1});
    // Grey has no hue or saturation: the top shade is negative saturation.
    ExpectColor(ColorBlock::TopShade({0.5f, 0.5f, 0.5f, 0.25f}), {0.65f, 0.70837f, 0.715f, 0.25f});
}

class ColorBlockSprites : public ::testing::Test {
protected:
    // The ColorBlock is added last, when the sprites and their roles are already in place. Without
    // shades the object has only its main sprite.
    ColorBlock& Make(bool withShades) {
        SceneObject& o = scene.CreateObject("Block");
        auto& main = o.AddComponent<SpriteRenderer>();
        main.SetRole("mainSprite");
        main.SetColor({0.7f, 0.7f, 0.7f, 1});
        if (withShades) {
            o.AddComponent<SpriteRenderer>().SetRole("topSprite");
            o.AddComponent<SpriteRenderer>().SetRole("bottomSprite");
        }
        return o.AddComponent<ColorBlock>();
    }
    // GoogleTest builds a new fixture for each test, so no block or colour carries over from one
    // to the next.
    Scene scene;
};

// One entry sets the main colour and leaves both shades white; three entries are taken in the
// order main, top, bottom. The last check looks at the renderer itself, to show that the colour
// reaches the sprite and not just the block's own record.
TEST_F(ColorBlockSprites, PaletteEntriesFillMissingShadesWithWhite) {
    ColorBlock& block = Make(true);
    ExpectColor(block.MainColor(), {0.7f, 0.7f, 0.7f, 1});  // the template's colour until set
    const std::array<uint8_t, 3> one[] = {{31, 0, 0}};
    block.SetColor(one);
    ExpectColor(block.MainColor(), ColorTable::Convert(Rgb5{31, 0, 0}));
    ExpectColor(block.TopColor(), Color::White());
    ExpectColor(block.BottomColor(), Color::White());
    const std::array<uint8_t, 3> three[] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}};
    block.SetColor(three);
    ExpectColor(block.TopColor(), ColorTable::Convert(Rgb5{0, 31, 0}));
    ExpectColor(block.BottomColor(), ColorTable::Convert(Rgb5{0, 0, 31}));
    ExpectColor(FindSpriteByRole(block.Object(), "bottomSprite")->GetColor(), ColorTable::Convert(Rgb5{0, 0, 31}));
}

// A block without a top sprite must still accept a colour, and it reports white for the missing
// shade.
TEST_F(ColorBlockSprites, BlockWithoutShadeSpritesColoursItsMainSpriteOnly) {
    ColorBlock& block = Make(false);
    block.SetColor(Color{0.2f, 0.4f, 0.6f, 1});
    ExpectColor(FindSpriteByRole(block.Object(), "mainSprite")->GetColor(), {0.2f, 0.4f, 0.6f, 1});
    EXPECT_FALSE(block.HasTop());
    ExpectColor(block.TopColor(), Color::White());
}

// The cases cover both ends of the range and the ids just outside it: 16 and 30 give 1 and 15,
// while 15 and 31 give 0. Ids 17 and 18 show the exchange, and 152 shows that a pastel id has no
// classic key.
TEST(SpikeColours, ClassicIdsTakeTheirKeysWithTwoAndThreeExchanged) {
    const std::pair<int, int> cases[] = {{16, 1}, {17, 3}, {18, 2}, {19, 4}, {30, 15}, {15, 0}, {31, 0}, {152, 0}, {201, 0}};
    for (const auto& [id, key] : cases) EXPECT_EQ(Spike::ClassicColorKey(id), key) << id;
}

}  // namespace
}  // namespace qv::test
