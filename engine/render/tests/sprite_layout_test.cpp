#include <gtest/gtest.h>

#include "engine/render/sprite_layout.h"

namespace qv {
namespace {

Sprite Framed() {
    Sprite s;
    s.name = "Framed";
    s.rect = {10, 20, 12, 8};
    s.border = {2, 1, 4, 3};  // left, bottom, right, top
    return s;
}

TEST(SpriteLayout, NineSliceCutsKeepBordersAndShrinkThemWhenTooSmall) {
    std::vector<SpritePiece> pieces;
    LayoutSpritePieces(Framed(), SpriteDrawMode::Sliced, {100, 50}, {2, 2}, pieces);
    ASSERT_EQ(pieces.size(), 9u);
    // Top-left corner: the image's top border rows (3) and left columns (2), twice the size.
    EXPECT_EQ(pieces[0], (SpritePiece{{10, 20, 2, 3}, {0, 0, 4, 6}}));
    // Centre: the image's middle, stretched over what the borders leave.
    EXPECT_EQ(pieces[4], (SpritePiece{{12, 23, 6, 4}, {4, 6, 88, 42}}));
    // Bottom-right corner.
    EXPECT_EQ(pieces[8], (SpritePiece{{18, 27, 4, 1}, {92, 48, 8, 2}}));

    // 6 pixels wide cannot hold borders of 4 + 8: both shrink by half; the
    // middle column is empty and left out.
    pieces.clear();
    LayoutSpritePieces(Framed(), SpriteDrawMode::Sliced, {6, 50}, {2, 2}, pieces);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0].target, (Rect{0, 0, 2, 6}));
    EXPECT_EQ(pieces[1].target, (Rect{2, 0, 4, 6}));

    // A sprite without a border is drawn whole in sliced mode.
    Sprite plain = Framed();
    plain.border = {};
    pieces.clear();
    LayoutSpritePieces(plain, SpriteDrawMode::Sliced, {6, 5}, {1, 1}, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (SpritePiece{{10, 20, 12, 8}, {0, 0, 6, 5}}));
}

TEST(SpriteLayout, TilesRepeatFromTheBottomLeftAndStopAtTheCap) {
    Sprite s = Framed();
    std::vector<SpritePiece> pieces;
    // Tiles of 12 × 8 screen pixels over 30 × 12: three columns (the last cut
    // to 6), two rows from the bottom (the top one cut to 4, the image's bottom half).
    LayoutSpritePieces(s, SpriteDrawMode::Tiled, {30, 12}, {1, 1}, pieces);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0], (SpritePiece{{10, 20, 12, 8}, {0, 4, 12, 8}}));
    EXPECT_EQ(pieces[2], (SpritePiece{{10, 20, 6, 8}, {24, 4, 6, 8}}));
    EXPECT_EQ(pieces[3], (SpritePiece{{10, 24, 12, 4}, {0, 0, 12, 4}}));

    pieces.clear();
    LayoutSpritePieces(s, SpriteDrawMode::Tiled, {10000, 10000}, {0.01f, 0.01f}, pieces);
    EXPECT_EQ(pieces.size(), MaxSpritePieces);

    pieces.clear();
    LayoutSpritePieces(s, SpriteDrawMode::Simple, {0, 10}, {1, 1}, pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(SpriteLayout, MirroringMovesPiecesToTheOtherSide) {
    std::vector<SpritePiece> pieces;
    LayoutSpritePieces(Framed(), SpriteDrawMode::Sliced, {100, 50}, {2, 2}, pieces);
    MirrorSpritePieces(pieces, 0, {100, 50}, true, true);
    // The image's top-left corner now sits at the quad's bottom-right.
    EXPECT_EQ(pieces[0].target, (Rect{96, 44, 4, 6}));
    EXPECT_EQ(pieces[4].target, (Rect{8, 2, 88, 42}));
}

}  // namespace
}  // namespace qv
