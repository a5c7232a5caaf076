// The game screen's layout on a phone-sized and a desktop-sized screen: the
// corner buttons are finger-sized and stay in the corner, the field catches
// no touch outside the controls (even with the steering hint on), and the
// windows fit on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "game_screen.h"
#include "ui/toolkit/canvas.h"

namespace qv::test {
namespace {

struct ScreenSize {
    int width;
    int height;
};

class GameMapLayout : public ::testing::TestWithParam<ScreenSize> {};

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float Slack = 1e-3f;
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
           inner.x + inner.width <= outer.x + outer.width + Slack &&
           inner.y + inner.height <= outer.y + outer.height + Slack;
}

Rect WorldRectOf(GameScreen& s, const char* name) {
    SceneObject* o = s.f.Driver().FindControl(name);
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr ? o->GetComponent<RectLayout>()->WorldRect() : Rect{};
}

TEST_P(GameMapLayout, CornerButtonsFieldAndWindowsFit) {
    const ScreenSize size = GetParam();
    GameScreen s(size.width, size.height);
    s.Open(UIGameMap::Mode::Classic).Play(World::Target{1, 1, World::Easy});
    s.f.Frames(2);
    ASSERT_TRUE(s.f.Driver().Tap("TapToStart"));
    s.f.Frames(2);
    Canvas& canvas = s.f.GetCanvas();
    const Rect screen = canvas.GetRect();

    const Rect pause = WorldRectOf(s, "GameMapPause");
    const Rect restart = WorldRectOf(s, "GameMapRestart");
    for (const Rect& button : {pause, restart}) {
        EXPECT_TRUE(Inside(button, screen));
        const float pixels = std::abs(canvas.CanvasToScreen(button.Max()).y - canvas.CanvasToScreen(button.Min()).y);
        EXPECT_GE(pixels, 44.0f) << "finger-sized";
        // In the top band, so the field's top row is covered at its right end only.
        EXPECT_GE(button.y, screen.y + screen.height - 1.0f);
    }
    EXPECT_LE(restart.x + restart.width, pause.x) << "side by side";
    EXPECT_GE(pause.x, screen.x + screen.width * 0.8f) << "in the right corner";

    // Touches on the field are the ball's: nothing of the scene catches them.
    ASSERT_TRUE(s.Active("Tutorial"));
    for (const Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.2f, 0.5f}, Vec2{0.8f, 0.4f}, Vec2{0.1f, 0.95f}, Vec2{0.5f, 0.05f}}) {
        const Vec2 world{screen.x + f.x * screen.width, screen.y + f.y * screen.height};
        EXPECT_EQ(canvas.HitTest(world), nullptr) << f.x << ", " << f.y;
    }

    s.f.Driver().PressKey(Key::Escape);
    ASSERT_TRUE(s.PauseOpen());
    s.f.Frames(2);
    EXPECT_TRUE(Inside(WorldRectOf(s, "PausePanel"), screen));
    EXPECT_TRUE(Inside(WorldRectOf(s, "PauseAd"), screen));
    ASSERT_TRUE(s.f.Driver().Tap("PauseResume"));

    s.complete->Show(true);
    s.complete->Set(World::Target{1, 1, World::Easy});
    ASSERT_TRUE(s.RunUntil([&] { return s.complete->SequenceDone(); }, 200));
    EXPECT_TRUE(Inside(WorldRectOf(s, "LevelCompletePanel"), screen));
    EXPECT_TRUE(Inside(WorldRectOf(s, "LevelCompleteAd"), screen));
    s.complete->Hide();

    s.quit->Show(true);
    s.f.Frames(2);
    EXPECT_TRUE(Inside(WorldRectOf(s, "QuitPanel"), screen));
    EXPECT_TRUE(Inside(WorldRectOf(s, "QuitAd"), screen));
}

INSTANTIATE_TEST_SUITE_P(Screens, GameMapLayout,
                         ::testing::Values(ScreenSize{800, 360}, ScreenSize{1280, 720}, ScreenSize{800, 450}),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace qv::test
