/*
 * Checks how the main camera frames a map: the boundaries it derives, pillar-boxing, following and
 * smoothing, the hand-over to an editor, and refitting after a resize. Each test sets a map size
 * and runs Frame, which applies the screen, the canvas fit and the camera update in that order,
 * before OnPlay starts the framing. Cells are centred on whole coordinates, so a field 25 wide
 * spans -0.5 to 24.5.
 */
#include <gtest/gtest.h>

#include "core/game_map.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "ui/cameras.h"
#include "ui/main_camera.h"
#include "ui/new_ui_fit_screen.h"

namespace qv {
namespace {

class MainCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        cameras.Bind(&camera, &ui);
        fit.cameras = &cameras;
        mapObject = &engine.GetScene().CreateObject("GameMap");
        map = &mapObject->AddComponent<GameMap>();
        mainCamera.SetMap(map);
    }

    // The screen, its fit and one framing frame, as the shell runs them.
    void Frame(int w, int h, Rect safe, float dt = 0.0f) {
        // The fit has to run between the other two: it reads the new screen and sets the
        // orthographic size that the framing then works with.
        cameras.SetScreen(w, h, safe);
        fit.UpdateCameraMatrix();
        mainCamera.Update(dt);
    }
    void Frame(int w, int h, float dt = 0.0f) {
        Frame(w, h, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, dt);
    }

    // The order of these members matters: engine is a reference obtained from ctx, and mainCamera
    // is built from camera and cameras, so each must be declared after what it uses.
    PlayContext ctx;
    Engine& engine = ctx.GetEngine();
    SceneObject* mapObject = nullptr;
    GameMap* map = nullptr;
    Camera camera;
    Camera ui;
    Cameras cameras;
    MainCamera mainCamera{camera, cameras};
    NewUIFitScreen fit;
};

TEST_F(MainCameraTest, BoundariesFollowTheMapAndTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        Rect safe;
        int mapWidth;
        bool pillarbox;
        float left, right, top, bottom;
    };
    // A view 15 cells high shows 26.667 cells across at 16:9. A field of 25 leaves 1.667, or 0.833
    // on each side, which puts the left boundary at -1.333.
    const float e169 = (15.0f * 16.0f / 9.0f - 25.0f) / 2.0f;
    // At 21:9 the view is 35 cells across, so 5 are left on each side and the left boundary is
    // -0.5 - 5 = -5.5. In the last case the 48-pixel notch is 48 × 15 / 720 = 1 cell, and both
    // ends are expected to move out by it.
    const Case cases[] = {
        {"45 wide, 16:9", 1280, 720, {0, 0, 1280, 720}, 45, false, -0.5f, 44.5f, 14.5f, -0.5f},
        {"25 wide, 16:9: equal margins", 1280, 720, {0, 0, 1280, 720}, 25, false, -0.5f - e169, 24.5f + e169, 14.5f,
         -0.5f},
        {"25 wide, 21:9: equal margins", 2520, 1080, {0, 0, 2520, 1080}, 25, false, -5.5f, 29.5f, 14.5f, -0.5f},
        {"25 wide, 21:9, pillar-boxed", 2520, 1080, {0, 0, 2520, 1080}, 25, true, -0.5f, 24.5f, 14.5f, -0.5f},
        // 4:3 zooms out to 18.75 cells high and exactly 25 across.
        {"25 wide, 4:3", 1024, 768, {0, 0, 1024, 768}, 25, false, -0.5f, 24.5f, 16.375f, -2.375f},
        // A 120-pixel notch: 120 × 15 / 1080 = 1.667 cells, rounded to 1.7;
        // the safe area is 2400 wide, so viewWidth = 15 × 2400 / 1080.
        {"25 wide, 21:9, notch", 2520, 1080, {120, 0, 2400, 1080}, 25, false,
         -0.5f - (15.0f * 2400.0f / 1080.0f - 25.0f) / 2.0f + 1.7f,
         24.5f + (15.0f * 2400.0f / 1080.0f - 25.0f) / 2.0f + 1.7f, 14.5f, -0.5f},
        {"45 wide, 16:9, notch", 1280, 720, {48, 0, 1232, 720}, 45, false, -0.5f - 1.0f, 44.5f + 1.0f, 14.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->SetSizeInstance({c.mapWidth, 15});
        // The same camera serves every case, so the flag is assigned each time and the
        // pillar-boxed case cannot leak into the next.
        mainCamera.Framing().Fitter().pillarbox = c.pillarbox;
        // Neighbouring cases share a screen size, such as the first two at 1280 × 720, and an
        // unchanged size alone would not cause a refit.
        fit.update = true;
        Frame(c.w, c.h, c.safe);
        mainCamera.OnPlay();
        const NumericBoundaries& b = mainCamera.Framing().Boundaries();
        // MinAspect is 1.6667, a hair above 5 : 3, so a 4:3 screen is
        // fitted a hair further out than 9.375.
        EXPECT_NEAR(b.left, c.left, 5e-4f);
        EXPECT_NEAR(b.right, c.right, 5e-4f);
        EXPECT_NEAR(b.top, c.top, 5e-4f);
        EXPECT_NEAR(b.bottom, c.bottom, 5e-4f);
        EXPECT_TRUE(mainCamera.Framing().HorizontalRepeat());
        // The field fills the view's height (and is centred in it).
        EXPECT_NEAR(camera.Position().y, 7.0f, 1e-4f);
    }
}

TEST_F(MainCameraTest, PillarBoxingNarrowsTheViewportToTheField) {
    map->SetSizeInstance({25, 15});
    mainCamera.Framing().Fitter().pillarbox = true;
    Frame(2520, 1080);
    mainCamera.OnPlay();
    Frame(2520, 1080);
    EXPECT_NEAR(mainCamera.Framing().Fitter().targetAspectRatio, 25.0f / 15.0f, 1e-5f);
    // The viewport takes 1.667 / 2.333 = 0.714 of the screen's width, leaving a bar of 0.143 on
    // each side. The orthographic size stays at 7.5, so the width is trimmed by the viewport and
    // not by zooming.
    EXPECT_NEAR(camera.Viewport().width, (25.0f / 15.0f) / (2520.0f / 1080.0f), 1e-4f);
    EXPECT_NEAR(camera.Viewport().x, (1.0f - camera.Viewport().width) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 7.5f);
    // Exactly the field across: 25 cells, centred.
    EXPECT_NEAR(camera.HalfWidth(), 12.5f, 1e-3f);
    EXPECT_NEAR(camera.Position().x, 12.0f, 1e-3f);
}

TEST_F(MainCameraTest, FollowsItsTargetInsideTheBoundaries) {
    map->SetSizeInstance({45, 15});
    Frame(1280, 720);
    mainCamera.OnPlay();
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    mainCamera.Framing().AddTarget(ball);
    // Without smoothing the camera must arrive within the single frame that each case runs.
    mainCamera.Framing().SetSmoothTime(0.0f);
    // Half the view is 13.333 cells wide, so on a field from -0.5 to 44.5 the camera's centre may
    // range from 12.833 to 31.167. The ball at 30 lies inside that range; those at 2 and 44 do
    // not. The view is as high as the field, so y stays at 7 throughout.
    const float half = 7.5f * 16.0f / 9.0f;
    struct Case {
        Vec2 ball;
        float x;
    };
    const Case cases[] = {
        {{30.0f, 3.0f}, 30.0f},          // free to follow
        {{2.0f, 12.0f}, -0.5f + half},  // held at the left edge of the field
        {{44.0f, 0.0f}, 44.5f - half},  // and at the right edge
    };
    for (const Case& c : cases) {
        ball.SetPosition(c.ball);
        Frame(1280, 720, 0.02f);
        EXPECT_NEAR(camera.Position().x, c.x, 1e-4f);
        EXPECT_NEAR(camera.Position().y, 7.0f, 1e-4f);
    }
}

TEST_F(MainCameraTest, SmoothingClosesTheGapOverFrames) {
    map->SetSizeInstance({45, 15});
    Frame(1280, 720);
    mainCamera.OnPlay();
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    ball.SetPosition(Vec2{20.0f, 7.0f});
    mainCamera.Framing().AddTarget(ball);
    // Jumps to the ball without a frame being run, which gives the smoothing below a known start.
    mainCamera.Framing().CenterOnTargets();
    EXPECT_NEAR(camera.Position().x, 20.0f, 1e-4f);

    ball.SetPosition(Vec2{30.0f, 7.0f});
    Frame(1280, 720, 0.0f);
    EXPECT_NEAR(camera.Position().x, 20.0f, 1e-4f) << "no time, no movement";
    float last = 20.0f;
    // Each step must bring the camera closer without reaching the ball. Its target of 30 is short
    // of the 31.167 limit, so the boundary plays no part in the motion.
    for (int i = 0; i < 10; ++i) {
        Frame(1280, 720, 1.0f / 60.0f);
        EXPECT_GT(camera.Position().x, last);
        EXPECT_LT(camera.Position().x, 30.0f);
        last = camera.Position().x;
    }
    // Two more seconds are enough to settle within a thousandth of a cell.
    for (int i = 0; i < 120; ++i) Frame(1280, 720, 1.0f / 60.0f);
    EXPECT_NEAR(camera.Position().x, 30.0f, 1e-3f);
}

TEST_F(MainCameraTest, EditorTakesTheCameraAndPlayPutsItBack) {
    map->SetSizeInstance({45, 15});
    Frame(1280, 720);
    SceneObject& ball = engine.GetScene().CreateObject("Ball");
    ball.SetPosition(Vec2{30.0f, 7.0f});
    mainCamera.OnPlay();
    EXPECT_EQ(mainCamera.SavedPosition(), camera.Position()) << "saved where play starts";

    mainCamera.Framing().AddTarget(ball);
    mainCamera.Framing().SetSmoothTime(0.0f);
    Frame(1280, 720, 0.02f);
    // Saved while the camera is on the ball at x = 30, which is the value LoadPosition has to
    // bring back after the editor has scrolled away.
    mainCamera.SavePosition();
    mainCamera.OnEdit();
    EXPECT_FALSE(mainCamera.Framing().Enabled());
    EXPECT_FALSE(mainCamera.Framing().Fitter().enabled);
    camera.SetPosition({3.0f, 3.0f});  // the editor scrolls freely
    cameras.ZoomIn();
    // The screen size is unchanged, so the fit leaves the editor's zoom alone, and the disabled
    // framing must leave the position alone.
    Frame(1280, 720, 0.02f);
    EXPECT_EQ(camera.Position(), (Vec2{3.0f, 3.0f}));
    mainCamera.LoadPosition();
    EXPECT_NEAR(camera.Position().x, 30.0f, 1e-4f);
    mainCamera.SetCenter();
    EXPECT_EQ(camera.Position(), MainCamera::CenterPosition);
    // The next play resets the zoom.
    mainCamera.OnPlay();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 7.5f);
}

TEST_F(MainCameraTest, WindowResizeRefitsTheFramingInTheNextFrame) {
    map->SetSizeInstance({25, 15});
    Frame(1280, 720);
    mainCamera.OnPlay();
    Frame(1280, 720);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 7.5f);
    // 4:3 is narrower than the field needs at size 7.5, so the view grows to 9.375 and shows
    // exactly 25 cells across. Going back to 16:9 below must undo this.
    Frame(1024, 768);
    EXPECT_NEAR(camera.OrthographicSize(), 9.375f, 1e-3f);
    EXPECT_NEAR(camera.HalfWidth(), 12.5f, 1e-3f);
    EXPECT_NEAR(camera.Position().x, 12.0f, 1e-3f);
    Frame(1920, 1080);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 7.5f);
}

}  // namespace
}  // namespace qv
