/*
 * Draws small scenes into an offscreen target and compares pixels read back with colours worked
 * out by hand. The fixture makes a renderer, gives it the test atlas and clears it to black; a
 * test then fills the scene, draws it through the shared camera and reads pixels, draw counters or
 * captured log lines. Under that camera world x lands on pixel (x + 0.5) * 32 and world y on (5.5
 * - y) * 32, which is where the pixel numbers in the tests come from.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <SDL_image.h>

#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/tests/render_fixture.h"
#include "engine/sprite/text_renderer.h"

namespace qv {
namespace {

using namespace qv::test;

std::string Str(Rgba8 c) {
    std::ostringstream out;
    // The channels are bytes, which a stream would print as characters, so each is widened to int
    // first.
    out << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ',' << int{c.a} << ')';
    return out.str();
}

// Comparing the text forms makes a failure show all four channels along with the position.
#define EXPECT_PIXEL(renderer, x, y, colour) \
    EXPECT_EQ(Str((renderer).ReadPixel((x), (y))), Str(colour)) << "at " << (x) << "," << (y)

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::Offscreen(ShotWidth, ShotHeight);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the renderer
        // without checking it again.
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->SetAtlasImage(art.atlas, art.image.Surface()));
        renderer->Clear(Color::Black());
    }

    // Members are destroyed in reverse order, so the atlas outlives the scene whose components
    // were given its sprites.
    TestAtlas art;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    Camera camera = CellCamera();
};

TEST_F(RenderTest, SpritesLandOnTheirCellsTintedAndInOrder) {
    AddSprite(scene, art["White"], {1, 1}, {1, 0, 0, 1});
    AddSprite(scene, art["White"], {2, 4}, {0, 0, 1, 1});
    // Overlapping at cell (5, 2): the higher order wins though it comes first;
    // with equal orders the later object wins.
    AddSprite(scene, art["White"], {5, 2}, {1, 0, 0, 1}, 2);
    AddSprite(scene, art["White"], {5, 2}, {0, 1, 0, 1}, 1);
    AddSprite(scene, art["White"], {6, 3}, {1, 0, 0, 1}, 0);
    AddSprite(scene, art["White"], {6, 3}, {0, 0, 1, 1}, 0);
    // Half-transparent white over black.
    AddSprite(scene, art["White"], {0, 0}, {1, 1, 1, 0.5f});
    renderer->DrawScene(scene, camera);

    EXPECT_PIXEL(*renderer, CellX(1), CellY(1), Red);
    EXPECT_PIXEL(*renderer, CellX(2), CellY(4), Blue);
    EXPECT_PIXEL(*renderer, CellX(5), CellY(2), Red);
    EXPECT_PIXEL(*renderer, CellX(6), CellY(3), Blue);
    EXPECT_PIXEL(*renderer, CellX(3), CellY(3), Black);
    // White at alpha 0.5 over black gives 127.5, hence the tolerance of 2 for rounding. Equal red
    // and blue show that the blend adds no tint.
    const Rgba8 half = renderer->ReadPixel(CellX(0), CellY(0));
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.r, half.b);
    // A one-cell sprite covers exactly its 32 × 32 pixels.
    EXPECT_PIXEL(*renderer, 32, 128, Red);
    // Cell (1, 1) covers x 32 to 63 and y 128 to 159. This is its last pixel, and the three black
    // reads below lie just outside its left, right and bottom edges.
    EXPECT_PIXEL(*renderer, 63, 159, Red);
    EXPECT_PIXEL(*renderer, 31, 140, Black);
    EXPECT_PIXEL(*renderer, 64, 140, Black);
    EXPECT_PIXEL(*renderer, 40, 160, Black);
    // Sprites that end up fully covered by another still count as drawn: seven were added and
    // seven are expected.
    EXPECT_EQ(renderer->LastStats().sprites, 7u);
}

TEST_F(RenderTest, OnlyActiveEnabledSpritesOnSeenLayersAreDrawn) {
    AddSprite(scene, art["White"], {1, 1}).Object().SetActive(false);
    AddSprite(scene, art["White"], {2, 1}).SetEnabled(false);
    AddSprite(scene, art["White"], {3, 1}).Object().SetLayer(9);
    SpriteRenderer& parentSprite = AddSprite(scene, art["White"], {4, 1}, {0, 0, 1, 1});
    // A child follows its parent's transform: one cell up from (4, 1).
    SceneObject& child = scene.CreateObject("Child", &parentSprite.Object());
    // The offset is local, so the child's world position is (4, 2), one row above its parent.
    child.SetLocalPosition(Vec2{0, 1});
    child.AddComponent<SpriteRenderer>(art["White"]).SetColor({0, 1, 0, 1});
    AddSprite(scene, art["White"], {40, 1});  // far outside the view
    // AddSprite reads the sprite's name, so the sprite is taken away afterwards instead of passing
    // null.
    AddSprite(scene, art["Framed"], {5, 1}).SetSprite(nullptr);

    // Clears bit 9 alone, which hides the object on layer 9 and leaves the default layer visible.
    camera.SetCullingMask(~(1u << 9));
    renderer->DrawScene(scene, camera);
    EXPECT_PIXEL(*renderer, CellX(1), CellY(1), Black);
    EXPECT_PIXEL(*renderer, CellX(2), CellY(1), Black);
    EXPECT_PIXEL(*renderer, CellX(3), CellY(1), Black);
    EXPECT_PIXEL(*renderer, CellX(4), CellY(1), Blue);
    EXPECT_PIXEL(*renderer, CellX(4), CellY(2), Green);
    EXPECT_PIXEL(*renderer, CellX(5), CellY(1), Black);
    // Only the parent and its child are drawn. The far sprite is the one culled; the inactive,
    // disabled, masked and spriteless ones count in neither number.
    EXPECT_EQ(renderer->LastStats().sprites, 2u);
    EXPECT_EQ(renderer->LastStats().culled, 1u);
}

TEST_F(RenderTest, FlipsMirrorsAndTurnsFollowTheTransform) {
    // Each case draws the quadrant sprite 2 × 2 cells large centred on (3, 2)
    // and reads the four quadrant centres: top-left, top-right, bottom-left, bottom-right.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        Vec2 scale;
        Rgba8 tl, tr, bl, br;
    };
    // The expected colours follow each corner as it moves. Turned 90 degrees counterclockwise, the
    // top-right green goes to the top left, the bottom-right white to the top right, the top-left
    // red to the bottom left and the blue to the bottom right. In the last case the negative scale
    // and the flip cancel out.
    const Case cases[] = {
        {"plain", false, false, 0, {1, 1}, Red, Green, Blue, White},
        {"flipX", true, false, 0, {1, 1}, Green, Red, White, Blue},
        {"flipY", false, true, 0, {1, 1}, Blue, White, Red, Green},
        {"mirror x", false, false, 0, {-1, 1}, Green, Red, White, Blue},
        {"mirror y", false, false, 0, {1, -1}, Blue, White, Red, Green},
        {"turn 90 ccw", false, false, 90, {1, 1}, Green, White, Red, Blue},
        {"turn 180", false, false, 180, {1, 1}, White, Blue, Green, Red},
        {"turn -90", false, false, -90, {1, 1}, Blue, Red, White, Green},
        {"mirror x + flipX", true, false, 0, {-1, 1}, Red, Green, Blue, White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, as the sprite of the case before would otherwise be drawn
        // too.
        Scene s;
        SpriteRenderer& r = AddSprite(s, art["Quadrants"], {3, 2}, Color::White(), 0, {2, 2});
        r.SetFlipX(c.flipX);
        r.SetFlipY(c.flipY);
        r.Object().SetLocalTransform(Vec3{3, 2, 0}, c.rotation, c.scale);
        renderer->Clear(Color::Black());
        renderer->DrawScene(s, camera);
        // Cell (3, 2) spans the sprite's centre; quadrant centres are half a cell away.
        const int cx = CellX(3);
        const int cy = CellY(2);
        // The sprite's centre falls on the pixel edge at 112 on both axes, so it covers 80 to 143.
        // Reading at 96 and 127 lands in the middle of each quadrant, far from the seams.
        EXPECT_PIXEL(*renderer, cx - 16, cy - 16, c.tl);
        EXPECT_PIXEL(*renderer, cx + 15, cy - 16, c.tr);
        EXPECT_PIXEL(*renderer, cx - 16, cy + 15, c.bl);
        EXPECT_PIXEL(*renderer, cx + 15, cy + 15, c.br);
    }
}

TEST_F(RenderTest, SlicedKeepsItsBordersAndTiledRepeats) {
    // Sliced 4 × 1 cells: 32 px per cell over 8 px per unit is 4 screen pixels
    // per image pixel, so the 2-pixel frame stays 8 pixels wide.
    SpriteRenderer& sliced = AddSprite(scene, art["Framed"], {2.5f, 4}, Color::White(), 0, {4, 1});
    sliced.SetDrawMode(SpriteDrawMode::Sliced);
    // Tiled 2.5 × 1 cells from its left edge at x = 0 (pixel 16): whole
    // tiles at 16 and 48 px, a cut half tile at 80.
    SpriteRenderer& tiled = AddSprite(scene, art["Halves"], {0, 1}, Color::White(), 0, {2.5f, 1});
    tiled.SetDrawMode(SpriteDrawMode::Tiled);
    // With the pivot half way up the left edge, the object's position is where the first tile
    // begins.
    tiled.SetPivot({0, 0.5f});
    // The same two stretched, for contrast.
    AddSprite(scene, art["Framed"], {2.5f, 2}, Color::White(), 0, {4, 1});
    AddSprite(scene, art["Halves"], {0, 0}, Color::White(), 0, {2.5f, 1}).SetPivot({0, 0.5f});
    renderer->DrawScene(scene, camera);

    const int left = 32;  // x = 0.5
    // The sliced quad covers x 32 to 159, so its side borders are 32 to 39 and 152 to 159. Offset
    // 4 is inside the left one, 12 just past it, and 123 (pixel 155) inside the right one.
    const int rowSliced = CellY(4);
    EXPECT_PIXEL(*renderer, left + 4, rowSliced, Red);
    EXPECT_PIXEL(*renderer, left + 12, rowSliced, Blue);
    EXPECT_PIXEL(*renderer, left + 64, rowSliced, Blue);
    EXPECT_PIXEL(*renderer, left + 123, rowSliced, Red);
    EXPECT_PIXEL(*renderer, left + 64, CellY(4) - 13, Red);  // the top border
    EXPECT_PIXEL(*renderer, left + 12, CellY(2), Red);     // stretched: the border is 32 px wide
    EXPECT_PIXEL(*renderer, left + 40, CellY(2), Blue);

    const int rowTiled = CellY(1);
    const int start = 16;  // x = 0
    // Each tile is 32 pixels wide, red for 16 and then blue for 16. Offset 72 is 8 pixels into the
    // third tile, which is cut to its red half.
    for (const auto& [x, colour] : {std::pair{8, Red}, std::pair{24, Blue}, std::pair{40, Red}, std::pair{56, Blue},
                                     std::pair{72, Red}}) {
        EXPECT_PIXEL(*renderer, start + x, rowTiled, colour);
    }
    EXPECT_PIXEL(*renderer, start + 84, rowTiled, Black);  // beyond 2.5 cells
    EXPECT_PIXEL(*renderer, start + 40, CellY(0), Blue);  // stretched: red only up to 40 px
    // The same offset is red in the tiled row, so this read tells repeating from stretching.
    EXPECT_PIXEL(*renderer, start + 72, CellY(0), Blue);
}

TEST_F(RenderTest, TextDrawsInBothFacesAndReusesItsTextures) {
    // Capturing starts before the first draw, so a font that fails to open there is noticed.
    LogCapture log;
    SceneObject& o = scene.CreateObject("Label");
    o.SetPosition(Vec2{3.5f, 2.5f});
    auto& label = o.AddComponent<TextRenderer>("Level 12");
    label.SetSize(1.0f);
    label.SetColor({0, 1, 0, 1});
    SceneObject& k = scene.CreateObject("Korean");
    k.SetPosition(Vec2{3.5f, 0.5f});
    k.AddComponent<TextRenderer>("\xEB\xA0\x88\xEB\xB2\xA8").SetSize(1.0f);  // Hangul
    renderer->DrawScene(scene, camera);
    EXPECT_FALSE(log.Contains("cannot open the font"));
    EXPECT_EQ(renderer->LastStats().texts, 2u);

    // Green glyph pixels around the centre of the view, none far from it.
    auto countLit = [&](int x0, int y0, int x1, int y1, bool greenOnly) {
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = renderer->ReadPixel(x, y);
                // White glyphs are bright in green as well, so counting only green ones also needs
                // a low red value.
                if (p.g > 128 && (!greenOnly || p.r < 64)) ++lit;
            }
        }
        return lit;
    };
    // The first label is centred on pixel (128, 96), and this box reaches 64 pixels to each side
    // and 16 up and down.
    EXPECT_GT(countLit(64, 80, 192, 112, true), 40);
    EXPECT_EQ(countLit(0, 0, 256, 60, false), 0);
    EXPECT_GT(countLit(96, 144, 160, 176, false), 40);  // the Hangul label, drawn white

    // One entry per label; drawing the unchanged labels again below must not add more.
    EXPECT_EQ(renderer->Text().Size(), 2u);
    renderer->Present();
    renderer->DrawScene(scene, camera);
    EXPECT_EQ(renderer->Text().Size(), 2u);
    label.SetText("Level 13");
    // Runs EvictAfterFrames + 2 frames. Both current labels are used in every one of them and
    // stay, while the old text is not; were it kept, the size would be 3.
    for (uint64_t i = 0; i <= TextCache::EvictAfterFrames + 1; ++i) {
        renderer->DrawScene(scene, camera);
        renderer->Present();
    }
    EXPECT_EQ(renderer->Text().Size(), 2u);  // "Level 12" went unused and was dropped
}

TEST_F(RenderTest, PaintedImagesShowTheirPixelsBottomRowFirstAndFollowEdits) {
    // A 4 × 2 image over 4 × 2 cells from cell (1, 1): one image pixel per cell.
    PixelImage image(4, 2, {0, 0, 1, 1});
    // Row 0 is the bottom row, so this pixel shows in cell (1, 1). The green one at (3, 1) belongs
    // to cell (4, 2), where the white sprite covers it because the image has order -1.
    image.SetPixel(0, 0, {1, 0, 0, 1});
    image.SetPixel(3, 1, {0, 1, 0, 1});
    SceneObject& o = scene.CreateObject("Background");
    o.SetPosition(Vec2{2.5f, 1.5f});
    auto& shown = o.AddComponent<ImageRenderer>(&image);
    shown.SetSize({4, 2});
    shown.SetOrder(-1);
    AddSprite(scene, art["White"], {4, 2}, {1, 1, 1, 1}, 0);  // in front of it
    renderer->DrawScene(scene, camera);
    EXPECT_PIXEL(*renderer, CellX(1), CellY(1), Red);
    EXPECT_PIXEL(*renderer, CellX(2), CellY(1), Blue);
    EXPECT_PIXEL(*renderer, CellX(4), CellY(2), White);
    EXPECT_PIXEL(*renderer, CellX(5), CellY(1), Black);

    // Only the image is edited, not the component showing it, so the new colour appears only if
    // the renderer notices the change by itself. Pixel (1, 0) is cell (2, 1), read as blue above.
    image.SetPixel(1, 0, {0, 1, 0, 1});
    renderer->Present();
    renderer->DrawScene(scene, camera);
    EXPECT_PIXEL(*renderer, CellX(2), CellY(1), Green);
}

TEST_F(RenderTest, OverlaysAndScreenshots) {
    renderer->FillRect(camera, Rect{1, 1, 2, 1}, {1, 0, 0, 1});
    renderer->DrawLine(camera, {5, 0}, {5, 5}, {0, 0, 1, 1});
    // This rectangle is exactly the camera's view, so its outline runs along the target's edge and
    // colours column 0.
    renderer->DrawRect(camera, Rect{-0.5f, -0.5f, 8, 6}, {0, 1, 0, 1});
    // The fill covers world x 1..3, y 1..2: cells 1 and 2 half way up row 1.
    EXPECT_PIXEL(*renderer, 48, 128, Red);
    // The fill covers pixels x 48 to 111 and y 112 to 143, so this lies near its bottom-right
    // corner and y 150 is below it.
    EXPECT_PIXEL(*renderer, 110, 137, Red);
    EXPECT_PIXEL(*renderer, 48, 150, Black);
    EXPECT_PIXEL(*renderer, 176, 100, Blue);
    EXPECT_PIXEL(*renderer, 0, 100, Green);

    const auto path = std::filesystem::temp_directory_path() / "quorvel_render_test.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, ShotWidth);
    EXPECT_EQ(loaded->h, ShotHeight);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Steps 128 rows by the pitch, which may be larger than the width times 4, then 48 pixels of 4
    // bytes. This is the pixel read as red above, and RGBA32 keeps its bytes in r, g, b, a order
    // on every platform.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 128 * rgba->pitch + 48 * 4;
    EXPECT_EQ(Str({px[0], px[1], px[2], px[3]}), Str(Red));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

TEST_F(RenderTest, APartialViewportClipsAndSpritesOfAnUnloadedAtlasAreSkipped) {
    camera.SetViewport({0.5f, 0, 0.5f, 1});  // the right half of the target
    camera.SetOrthographicSize(3.0f);
    // The sprite is larger than the whole view, so only the viewport's clip can leave the left
    // half black.
    AddSprite(scene, art["White"], {3.5f, 2.5f}, Color::White(), 0, {20, 20});
    renderer->DrawScene(scene, camera);
    EXPECT_PIXEL(*renderer, 100, 96, Black);
    EXPECT_PIXEL(*renderer, 200, 96, White);

    TestAtlas other;  // never given an image
    LogCapture log;
    AddSprite(scene, other["White"], {1, 1});
    AddSprite(scene, other["Halves"], {2, 1});
    renderer->DrawScene(scene, camera);
    // Two sprites use the unloaded atlas but one message is expected, so the warning is not
    // repeated per sprite. The loaded atlas is also named Test, so a lookup by name alone would
    // find an image and log nothing.
    EXPECT_EQ(log.Count("atlas 'Test' has no image loaded"), 1u);
}

}  // namespace
}  // namespace qv
