// Previews drawn with the generated block art, offscreen: the cells show
// their tile colours where the viewer puts them, over the backdrop or the
// painted background. With QUORVEL_SCREENSHOT_DIR set, pictures of campaign
// and store levels are saved there as preview-<level>.png for a look.
#ifdef QUORVEL_PREVIEW_PICTURES
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/render/renderer.h"
#include "engine/sprite/sprite_atlas.h"
#include "mapdata/tiled_utility.h"
#include "online/preview/tests/preview_fixture.h"
#include "play/ascii_map.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Owns the two atlases and the offscreen renderer the tests draw with. A test gives the viewer a
// map and calls Draw; only then do PixelAt and Save have a picture of that map to read.
class PreviewPictures : public PreviewFixture {
protected:
    // The atlases come first because the background image and the tile catalogue are given raw
    // pointers to them, and the renderer must exist before it can load them. A failed ASSERT here
    // makes gtest skip the test body, so no test draws with a null renderer.
    void SetUp() override {
        auto loaded = SpriteAtlas::Load(fs::path(QUORVEL_GENERATED_ASSETS_DIR) / "Atlas" / "Block.json");
        ASSERT_TRUE(loaded) << loaded.Error();
        atlas = std::move(loaded).Value();
        auto ui = SpriteAtlas::Load(fs::path(QUORVEL_GENERATED_ASSETS_DIR) / "Atlas" / "UI.json");
        ASSERT_TRUE(ui) << ui.Error();
        uiAtlas = std::move(ui).Value();
        viewer.DefaultBackground()->GetComponent<Image>()->SetAtlas(uiAtlas.get());
        ASSERT_TRUE(tiles.Load(Assets(QUORVEL_ASSETS_DIR), atlas.get()));
        renderer = Renderer::Offscreen(1280, 720);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->LoadAtlas(*atlas));
        ASSERT_TRUE(renderer->LoadAtlas(*uiAtlas));
    }
    // Layout runs before drawing so the frame uses up-to-date positions. The check that nothing
    // shows outside the viewer relies on the clear to black.
    void Draw() {
        canvas.Layout();
        renderer->Clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
        renderer->DrawScene(scene, camera);
    }
    // Reads the frame last drawn, so Draw must come first. The casts drop the fraction of the
    // screen position.
    Rgba8 PixelAt(Vec2 world) const {
        const Vec2 s = camera.WorldToScreen(world);
        return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The world centre of the preview shown at `index`.
    Vec2 CentreOf(size_t index) const { return viewer.Tiles()[index]->Object().Position().XY(); }
    void Save(const std::string& name) {
        const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') return;
        fs::create_directories(dir);
        const fs::path file = fs::path(dir) / ("preview-" + name + ".png");
        EXPECT_TRUE(renderer->Screenshot(file)) << file;
    }

    std::unique_ptr<SpriteAtlas> atlas;
    std::unique_ptr<SpriteAtlas> uiAtlas;
    std::unique_ptr<Renderer> renderer;
};

// Compares the three colour channels and ignores alpha. With tolerance 40, a red of 0xE5 (229)
// matches from 189 up.
bool Near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(PreviewPictures, CellsShowTheirColoursOverTheBackdrop) {
    ASSERT_TRUE(viewer.Set(Sparse(45, 15, {"r 101 #E53935", "g 101 #43A047", "* 11"},
                                  {{0, 0, 'r'}, {44, 14, 'g'}, {22, 7, '*'}})));
    Draw();
    Save("colours");
    // The block's face is its colour (the top and bottom shades lie at the edges).
    EXPECT_TRUE(Near(PixelAt(CentreOf(0)), {0xE5, 0x39, 0x35, 255}, 40));
    // The green block is listed second but shown at index 2, because the star at column 22 lies
    // between the two blocks.
    EXPECT_TRUE(Near(PixelAt(CentreOf(2)), {0x43, 0xA0, 0x47, 255}, 40));
    // Between them the night-blue backdrop.
    const Rgba8 empty = PixelAt(CentreOf(0) + Vec2{0.32f, 0.32f});
    EXPECT_LT(std::max({empty.r, empty.g, empty.b}), 140);
    EXPECT_GT(empty.b, empty.r);
    // Outside the viewer nothing is drawn.
    const Rgba8 outside = PixelAt(CentreOf(0) + Vec2{-0.3f, -0.3f});
    // Exactly zero, not merely dark: the point is below and left of the corner cell, where only
    // the black of the clear should remain.
    EXPECT_EQ(std::max({outside.r, outside.g, outside.b}), 0);
}

TEST_F(PreviewPictures, APaintedBackgroundShowsBehindTheCells) {
    MapGrid grid(45, std::vector<std::optional<MapCell>>(15));
    // A floor along the bottom row with one tile in each column, so a preview's index equals its
    // column; CentreOf(44) below depends on that.
    for (int x = 0; x < 45; ++x) grid[static_cast<size_t>(x)][0] = MapCell{101, ColorTable::Transparent, {0, 1}, {}};
    BackgroundData painted;
    // Two pixels to a cell each way: 90 / 45 and 30 / 15. Pixel rows 0 and 1 stay transparent,
    // which is the height of the floor row.
    painted.width = 90;
    painted.height = 30;
    painted.alpha = 1.0f;
    painted.pixels.assign(90, std::vector<Color>(30, ColorTable::Transparent));
    for (int x = 0; x < 90; ++x) {
        for (int y = 2; y < 30; ++y) {
            // Runs from 0 at x = 0 to 1 at x = 89, taking red from 0.2 to 0.8 and blue from 0.9 to
            // 0.3.
            const float t = static_cast<float>(x) / 89.0f;
            painted.pixels[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                ColorTable::Convert(Color{0.2f + 0.6f * t, 0.5f, 0.9f - 0.6f * t, 1.0f});
        }
    }
    ASSERT_TRUE(viewer.Set(Tiled::Read(TiledUtility::MapToData(grid, &painted))));
    Draw();
    Save("painted");
    // Above the floor, the left of the picture is blue and the right red.
    const Vec2 left = CentreOf(0) + Vec2{0.0f, 1.0f};
    const Vec2 right = CentreOf(44) + Vec2{0.0f, 1.0f};
    EXPECT_GT(PixelAt(left).b, PixelAt(left).r);
    EXPECT_GT(PixelAt(right).r, PixelAt(right).b);
}

TEST_F(PreviewPictures, CampaignAndStoreLevels) {
    const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR");
    // Skipped rather than passed, since this test compares no pixels and exists for the saved
    // pictures.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "pictures only with QUORVEL_SCREENSHOT_DIR";
    const fs::path levels = fs::path(QUORVEL_SOURCE_DIR) / "levels";
    const std::pair<const char*, const char*> chosen[] = {
        {"1/01-easy.txt", "w1-01-easy"},  {"2/10-hard.txt", "w2-10-hard"},   {"4/21-hard.txt", "w4-21-hard"},
        {"store/gearhead-01.txt", "gearhead-01"}, {"store/pixelhana-02.txt", "pixelhana-02"},
    };
    for (const auto& [file, name] : chosen) {
        SCOPED_TRACE(file);
        std::ifstream in(levels / file);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        // The view points into the temporary string from Document(), which lives until the whole
        // expression ends and so outlasts the call to Set.
        ASSERT_TRUE(viewer.Set(std::string_view(LevelText::Parse(text.str()).Document())));
        Draw();
        Save(name);
    }
}

}  // namespace
}  // namespace qv::test
#endif
