/*
 * Checks the camera's conversions between world, viewport and screen coordinates, first against
 * worked numbers and then by round trips, followed by the values that depend on target size and
 * layer mask. World and viewport y grow upwards while screen y grows downwards, so the expected
 * screen points have their y turned over. Each test builds its own camera, so nothing carries over
 * between them.
 */
#include <gtest/gtest.h>

#include "engine/sprite/camera.h"

namespace qv {
namespace {

// The tolerance is absolute and applies to each component; round trips pass a wider one because
// two conversions add up their rounding.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(Camera, MapsTheViewOntoTheTargetWithYUpInWorldAndDownOnScreen) {
    // A 25 × 15 field centred on (12, 7) at 1280 × 720: 48 pixels per cell.
    const Camera cam({12.0f, 7.0f}, 7.5f, 1280, 720);
    EXPECT_NEAR(cam.Aspect(), 16.0f / 9.0f, 1e-6f);
    // The view is 2 * 7.5 = 15 units high, and 720 / 15 = 48.
    EXPECT_NEAR(cam.PixelsPerUnit(), 48.0f, 1e-5f);
    EXPECT_NEAR(cam.HalfWidth(), 7.5f * 16.0f / 9.0f, 1e-5f);

    ExpectNear(cam.WorldToScreen({12.0f, 7.0f}), {640.0f, 360.0f});
    // One cell up in the world is 48 pixels up the screen (smaller y).
    ExpectNear(cam.WorldToScreen({12.0f, 8.0f}), {640.0f, 312.0f});
    ExpectNear(cam.WorldToScreen({13.0f, 7.0f}), {688.0f, 360.0f});
    // The bottom-left and top-right of the view.
    ExpectNear(cam.ViewportToWorld({0.0f, 0.0f}), {12.0f - cam.HalfWidth(), -0.5f});
    ExpectNear(cam.ViewportToWorld({1.0f, 1.0f}), {12.0f + cam.HalfWidth(), 14.5f});
    ExpectNear(cam.ViewportToScreen({0.0f, 0.0f}), {0.0f, 720.0f});
    ExpectNear(cam.ScreenToWorld({0.0f, 0.0f}), {12.0f - cam.HalfWidth(), 14.5f});
    // The view's horizontal middle is the camera's x.
    EXPECT_NEAR(cam.ViewportToWorld({0.5f, 0.0f}).x, 12.0f, 1e-5f);
    const Rect bounds = cam.WorldBounds();
    EXPECT_NEAR(bounds.y, -0.5f, 1e-5f);
    EXPECT_NEAR(bounds.height, 15.0f, 1e-5f);
}

TEST(Camera, ConversionsRoundTripIncludingAPartialViewport) {
    Camera cam({-3.0f, 2.5f}, 2.4f, 800, 600);
    const Vec2 points[] = {{0, 0}, {-3, 2.5f}, {1.25f, -7.5f}, {100, 40}};
    for (const Rect viewport : {Rect{0, 0, 1, 1}, Rect{0.25f, 0.5f, 0.5f, 0.5f}}) {
        // The partial rectangle comes last and stays set, and the checks after the loop rely on
        // that.
        cam.SetViewport(viewport);
        for (Vec2 p : points) {
            ExpectNear(cam.ScreenToWorld(cam.WorldToScreen(p)), p, 1e-3f);
            ExpectNear(cam.ViewportToWorld(cam.WorldToViewport(p)), p, 1e-3f);
        }
        // With the partial viewport, (0, 0) lies outside the pixel rectangle, so conversions must
        // extend past the view rather than clamp.
        for (Vec2 s : {Vec2{0, 0}, Vec2{799, 599}, Vec2{400, 300}}) {
            ExpectNear(cam.WorldToScreen(cam.ScreenToWorld(s)), s, 1e-2f);
        }
    }
    // The upper-middle quarter: x from 200, y from 0 on screen (the top half).
    EXPECT_EQ(cam.PixelRect(), (Rect{200, 0, 400, 300}));
    EXPECT_NEAR(cam.Aspect(), 4.0f / 3.0f, 1e-6f);
    // The camera's position lands in the middle of its pixel rectangle: 200 + 400 / 2 = 400 and 0
    // + 300 / 2 = 150.
    ExpectNear(cam.WorldToScreen({-3.0f, 2.5f}), {400.0f, 150.0f});
}

TEST(Camera, AspectFollowsTheTargetSize) {
    Camera cam({0, 0}, 7.5f, 1280, 720);
    cam.SetTargetSize(960, 720);  // 4:3
    EXPECT_NEAR(cam.Aspect(), 4.0f / 3.0f, 1e-6f);
    // The half height stays 7.5 and the width follows the aspect: 7.5 * 4 / 3 = 10.
    EXPECT_NEAR(cam.HalfWidth(), 10.0f, 1e-5f);
    cam.SetTargetSize(720, 1280);  // portrait
    EXPECT_NEAR(cam.HalfWidth(), 7.5f * 720.0f / 1280.0f, 1e-5f);
    EXPECT_NEAR(cam.PixelsPerUnit(), 1280.0f / 15.0f, 1e-3f);
}

TEST(Camera, CullingMaskSelectsLayers) {
    Camera cam;
    EXPECT_TRUE(cam.Sees(0));
    EXPECT_TRUE(cam.Sees(31));
    cam.SetCullingMask(1u << 5);
    EXPECT_TRUE(cam.Sees(5));
    EXPECT_FALSE(cam.Sees(6));
    // Layers outside 0..31 must be turned down before any shift, since shifting a 32-bit value by
    // -1 or 32 is undefined in C++.
    EXPECT_FALSE(cam.Sees(-1));
    EXPECT_FALSE(cam.Sees(32));
}

}  // namespace
}  // namespace qv
