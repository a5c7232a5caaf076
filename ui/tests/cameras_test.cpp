#include <gtest/gtest.h>

#include "ui/cameras.h"
#include "ui/letter_box.h"
#include "ui/new_ui_fit_screen.h"

namespace qv {
namespace {

class CamerasTest : public ::testing::Test {
protected:
    void SetUp() override { cameras.Bind(&main, &ui); }

    Camera main{{12.0f, 7.0f}, 5.0f, 1280, 720};
    Camera ui{{0.0f, 0.0f}, 5.0f, 1280, 720};
    Cameras cameras;
};

TEST_F(CamerasTest, FitKeepsDefaultsOnWideScreensAndZoomsOutNarrowOnes) {
    struct Case {
        int w, h;
        float scale, mainSize, uiSize;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 7.5f, 2.4f},            // 16:9
        {2520, 1080, 1.0f, 7.5f, 2.4f},           // 21:9
        {1000, 600, 1.0f, 7.5f, 2.4f},            // 5:3 (a hair below MinAspect: no visible zoom)
        {1024, 768, 1.25f, 9.375f, 3.0f},         // 4:3
        {720, 1280, 2.963f, 22.222f, 7.111f},     // portrait 9:16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        cameras.SetScreen(c.w, c.h);
        cameras.Fit();
        EXPECT_NEAR(cameras.Scale(), c.scale, 1e-3f);
        EXPECT_NEAR(main.OrthographicSize(), c.mainSize, 2e-3f);
        EXPECT_NEAR(ui.OrthographicSize(), c.uiSize, 2e-3f);
        EXPECT_NEAR(cameras.CurrentMainSize(), c.mainSize, 2e-3f);
        EXPECT_NEAR(cameras.AspectRatio(), cameras.ScreenAspectRatio() * cameras.Scale(), 1e-6f);
        // Whatever the screen, at least 25 cells fit across.
        EXPECT_GE(main.HalfWidth() * 2.0f, 24.999f);
    }
}

TEST_F(CamerasTest, ZoomStepsAreClampedBetweenTheClosestAndTheFittedSize) {
    cameras.SetScreen(1280, 720);
    cameras.Fit();
    int before = 0, after = 0;
    cameras.OnPreChangeZoom.Add([&] { ++before; });
    cameras.OnChangedZoom.Add([&] {
        ++after;
        EXPECT_EQ(before, after);
    });
    cameras.ZoomIn();
    EXPECT_NEAR(main.OrthographicSize(), 5.62f, 1e-4f);
    cameras.ZoomIn();
    EXPECT_FLOAT_EQ(main.OrthographicSize(), 3.75f);
    cameras.ZoomIn();
    EXPECT_FLOAT_EQ(main.OrthographicSize(), 3.75f);
    cameras.ZoomOut();
    EXPECT_NEAR(main.OrthographicSize(), 5.63f, 1e-4f);
    cameras.ZoomOut();
    cameras.ZoomOut();
    EXPECT_FLOAT_EQ(main.OrthographicSize(), 7.5f);
    cameras.Zoom(4.0f);
    cameras.ResetZoom();
    EXPECT_FLOAT_EQ(main.OrthographicSize(), 7.5f);
    EXPECT_EQ(before, 8);
    // The interface camera never zooms.
    EXPECT_FLOAT_EQ(ui.OrthographicSize(), 2.4f);
}

TEST_F(CamerasTest, ConversionsGoThroughTheScreen) {
    cameras.SetScreen(1280, 720);
    cameras.Fit();
    EXPECT_FLOAT_EQ(cameras.MainPerUI(), 7.5f / 2.4f);
    // The main camera's centre is the interface camera's centre; the field's
    // top-right view corner is the interface's top-right corner.
    const Vec2 c = cameras.MainToUI({12.0f, 7.0f});
    EXPECT_NEAR(c.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.y, 0.0f, 1e-4f);
    const Vec2 corner = cameras.MainToUI({12.0f + 7.5f * 16.0f / 9.0f, 14.5f});
    EXPECT_NEAR(corner.x, 2.4f * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 2.4f, 1e-4f);
    // A cell seen through the interface camera and back.
    const Vec2 back = cameras.UIToMain(cameras.MainToUI({3.0f, 4.0f}));
    EXPECT_NEAR(back.x, 3.0f, 1e-4f);
    EXPECT_NEAR(back.y, 4.0f, 1e-4f);
}

TEST_F(CamerasTest, UIWorldRectSpansTheSafeAreaAtFullHeight) {
    cameras.SetScreen(1280, 720);
    cameras.Fit();
    const Rect whole = cameras.UIWorldRect();
    EXPECT_NEAR(whole.x, -2.4f * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(whole.width, 4.8f * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(whole.y, -2.4f, 1e-4f);
    EXPECT_NEAR(whole.height, 4.8f, 1e-4f);
    // A 90-pixel notch on the left: the rectangle starts right of it.
    cameras.SetScreen(1280, 720, {90.0f, 0.0f, 1190.0f, 720.0f});
    const Rect safe = cameras.UIWorldRect();
    const float unitsPerPixel = 4.8f / 720.0f;
    EXPECT_NEAR(safe.x, whole.x + 90.0f * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(safe.Max().x, whole.Max().x, 1e-4f);
    EXPECT_NEAR(safe.height, 4.8f, 1e-4f);
}

TEST_F(CamerasTest, CanvasFitRefitsOnlyWhenTheScreenSizeChanges) {
    NewUIFitScreen fit;
    fit.cameras = &cameras;
    bool started = false;
    fit.IsStartupDone = [&] { return started; };
    cameras.SetScreen(1280, 720);
    fit.UpdateCameraMatrix();
    EXPECT_EQ(fit.FitCount(), 0) << "no fitting before start-up has finished";
    started = true;
    fit.UpdateCameraMatrix();
    EXPECT_EQ(fit.FitCount(), 1);
    EXPECT_FLOAT_EQ(fit.MainSize(), 7.5f);
    EXPECT_FLOAT_EQ(fit.UISize(), 2.4f);
    EXPECT_EQ(fit.LastScreenSize(), (Vec2{1280.0f, 720.0f}));
    // The canvas is the whole screen, a pixel beyond each edge.
    const float unitsPerPixel = 4.8f / 720.0f;
    EXPECT_NEAR(fit.CanvasSize().x, 1282.0f * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(fit.CanvasSize().y, 722.0f * unitsPerPixel, 1e-4f);

    // An unchanged screen keeps the editor's zoom.
    cameras.ZoomIn();
    fit.UpdateCameraMatrix();
    EXPECT_EQ(fit.FitCount(), 1);
    EXPECT_NEAR(main.OrthographicSize(), 5.62f, 1e-4f);

    // The window turns 4:3: nothing changes until the next frame's check,
    // which refits both cameras.
    cameras.SetScreen(1024, 768);
    EXPECT_NEAR(main.OrthographicSize(), 5.62f, 1e-4f);
    fit.UpdateCameraMatrix();
    EXPECT_EQ(fit.FitCount(), 2);
    EXPECT_NEAR(main.OrthographicSize(), 9.375f, 1e-3f);
    EXPECT_NEAR(ui.OrthographicSize(), 3.0f, 1e-3f);

    // A forced refit runs once.
    fit.update = true;
    fit.UpdateCameraMatrix();
    fit.UpdateCameraMatrix();
    EXPECT_EQ(fit.FitCount(), 3);
}

TEST_F(CamerasTest, LetterBoxCoversTheNotchOnlyWhenFittingToTheSafeArea) {
    LetterBox box;
    NewUIFitScreen fit;
    fit.cameras = &cameras;
    fit.letterBox = &box;
    cameras.SetScreen(2400, 1080, {120.0f, 0.0f, 2280.0f, 1080.0f});
    fit.UpdateCameraMatrix();
    EXPECT_FALSE(box.Active());
    EXPECT_EQ(box.Left(), 0.0f);
    EXPECT_EQ(box.Right(), 0.0f);

    fit.safeArea = true;
    fit.update = true;
    fit.UpdateCameraMatrix();
    const float unitsPerPixel = 2.0f * ui.OrthographicSize() / 1080.0f;
    EXPECT_TRUE(box.Active());
    EXPECT_NEAR(box.Left(), 120.0f * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(box.Right(), 0.0f, 1e-4f);
    // The canvas is the safe part: the screen less the notch strip.
    EXPECT_NEAR(fit.CanvasSize().x, (2402.0f - 120.0f) * unitsPerPixel, 1e-3f);
}

}  // namespace
}  // namespace qv
