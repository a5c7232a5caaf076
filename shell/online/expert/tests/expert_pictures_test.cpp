// The expert scene drawn offscreen with the generated art, at a desktop
// (1280 × 720) and a phone-sized (800 × 480) window, in English and Korean,
// for a player who has cleared one map: the whole grid of six columns lies
// on the screen, the cells' texts inside their cards. With
// QUORVEL_SCREENSHOT_DIR set, each is saved as
// <dir>/expert-<W>x<H>-<en|ko>.png.
#ifdef QUORVEL_EXPERT_PICTURES
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/sprite/sprite_atlas.h"
#include "shell/online/expert/tests/expert_screen.h"
#include "shell/online_reports.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w, h;
    const char* language;
    const char* code;
};

std::unique_ptr<SpriteAtlas> Atlas(const char* name) {
    auto loaded = SpriteAtlas::Load(fs::path(QUORVEL_GENERATED_ASSETS_DIR) / "Atlas" / name);
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? std::move(loaded).Value() : nullptr;
}

Rect OnScreen(const Camera& camera, const RectLayout& layout) {
    const Rect world = layout.WorldRect();
    const Vec2 a = camera.WorldToScreen(world.Min());
    const Vec2 b = camera.WorldToScreen(world.Max());
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

class ExpertPictures : public ::testing::TestWithParam<Picture> {};

TEST_P(ExpertPictures, TheGridFitsTheScreen) {
    const Picture p = GetParam();
    const auto ui = Atlas("UI.json");
    const auto blocks = Atlas("Block.json");
    ASSERT_TRUE(ui && blocks);
    auto renderer = Renderer::Offscreen(p.w, p.h);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->LoadAtlas(*ui));
    ASSERT_TRUE(renderer->LoadAtlas(*blocks));

    ExpertScreen s(true, p.w, p.h, ui.get(), blocks.get());
    Localize::SetCurrentLanguage(p.language);
    s.SignUp("painter");
    s.Open();
    // One map cleared, so that both looks of a cell show.
    const auto first = s.List().List().at(0);
    s.List().Play(first->token);
    s.Settle();
    s.List().Complete(first->token);
    s.Settle();
    s.Open();
    s.f.Frames(20);
    ASSERT_EQ(s.Grid().Status(), "1/26");

    s.f.GetCanvas().Layout();
    const Camera& camera = s.f.UIView();
    const Rect screen{0.0f, 0.0f, static_cast<float>(p.w), static_cast<float>(p.h)};
    for (int n = 1; n <= 6; ++n) {
        UIExpertListItem* cell = s.Cell(n);
        ASSERT_NE(cell, nullptr) << n;
        const Rect r = OnScreen(camera, *cell->Layout());
        EXPECT_GE(r.x, screen.x - 1.0f) << n;
        EXPECT_LE(r.Max().x, screen.Max().x + 1.0f) << n;
        // A fingertip's worth.
        EXPECT_GE(r.width, 40.0f) << n;
    }
    renderer->Clear(Color{0.0f, 0.0f, 0.0f, 1.0f});
    renderer->DrawScene(s.f.GetScene(), camera);
    if (const char* dir = std::getenv("QUORVEL_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
        fs::create_directories(dir);
        const fs::path file =
            fs::path(dir) / ("expert-" + std::to_string(p.w) + "x" + std::to_string(p.h) + "-" + p.code + ".png");
        EXPECT_TRUE(renderer->Screenshot(file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ExpertPictures,
                         ::testing::Values(Picture{1280, 720, "English", "en"}, Picture{1280, 720, "Korean", "ko"},
                                           Picture{800, 480, "English", "en"}, Picture{800, 480, "Korean", "ko"},
                                           Picture{800, 360, "English", "en"}, Picture{800, 360, "Korean", "ko"}),
                         [](const ::testing::TestParamInfo<Picture>& test) {
                             return std::to_string(test.param.w) + "x" + std::to_string(test.param.h) + test.param.code;
                         });

}  // namespace
}  // namespace qv::test
#endif
