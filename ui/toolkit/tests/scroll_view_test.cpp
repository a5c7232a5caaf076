// Scroll view scenarios through the driver: a vertical list of ten buttons,
// one unit high, in a 4 × 3 viewport with a mask at the canvas's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite/sprite_renderer.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/tests/engine_canvas_fixture.h"

namespace qv {
namespace {

struct ScrollFixture : ::testing::Test, test::EngineCanvas {
    std::vector<Button*> items;
    std::vector<Vec2> changes;
    SceneObject& list = Pinned("List", {0.5f, 0.5f}, {4.0f, 3.0f});
    ScrollView& view = MakeView();

    ScrollView& MakeView() {
        list.AddComponent<Image>(Color{0.1f, 0.1f, 0.1f, 1.0f});
        list.AddComponent<Mask>();
        ScrollView& v = list.AddComponent<ScrollView>();
        SceneObject& content = Control("Content", &list);
        RectLayout& r = *content.GetComponent<RectLayout>();
        r.SetAnchorMin({0.0f, 1.0f});
        r.SetAnchorMax({1.0f, 1.0f});
        r.SetPivot({0.0f, 1.0f});
        r.SetSizeDelta({0.0f, 10.0f});
        for (int i = 0; i < 10; ++i) {
            SceneObject& item = Control("Item" + std::to_string(i), &content);
            RectLayout& ir = *item.GetComponent<RectLayout>();
            ir.SetAnchorMin({0.0f, 1.0f});
            ir.SetAnchorMax({1.0f, 1.0f});
            ir.SetPivot({0.5f, 1.0f});
            ir.SetSizeDelta({-0.2f, 0.9f});
            ir.SetPosition({0.0f, -static_cast<float>(i)});
            item.AddComponent<Image>(Color{0.2f, 0.4f, 0.8f, 1.0f});
            items.push_back(&item.AddComponent<Button>());
        }
        v.OnValueChanged.Add([this](Vec2 n) { changes.push_back(n); });
        return v;
    }
    float Y() const { return view.ContentPosition().y; }
    Vec2 Centre(int i) { return WorldRectOf("Item" + std::to_string(i)).Center(); }
};

TEST_F(ScrollFixture, ADragStartedOnAButtonScrollsAndCancelsItsClickWhileATapStillClicks) {
    ASSERT_TRUE(driver.Tap("Item1"));
    EXPECT_EQ(items[1]->ClickCount(), 1);
    EXPECT_EQ(Y(), 0.0f);

    // A wobble under the threshold is still a tap.
    driver.DragAt(Centre(1), {0.0f, 0.05f}, 2);
    EXPECT_EQ(items[1]->ClickCount(), 2);
    EXPECT_EQ(Y(), 0.0f);

    // Pressed on the button, moved up by 1.2: the list follows from the
    // moment the threshold was passed, and the button is released at once.
    const int64_t finger = driver.Press(Centre(1));
    EXPECT_TRUE(items[1]->IsPressed());
    driver.MoveTo(finger, Centre(1) + Vec2{0.0f, 0.2f});
    EXPECT_TRUE(view.IsDragging());
    EXPECT_FALSE(items[1]->IsPressed());
    driver.MoveTo(finger, Centre(1) + Vec2{0.0f, 1.2f});
    EXPECT_NEAR(Y(), 1.0f, 1e-4f);
    driver.Hold(30);
    driver.Release(finger);
    EXPECT_EQ(items[1]->ClickCount(), 2);
    EXPECT_FALSE(changes.empty());
    // Held still before the release: hardly any inertia is left.
    driver.RunFrames(50);
    EXPECT_NEAR(Y(), 1.0f, 0.02f);
}

TEST_F(ScrollFixture, AFlickCarriesOnAndItsVelocityDecaysAtTheDecelerationRate) {
    driver.DragAt(Centre(2), {0.0f, 1.0f}, 3);
    const float released = Y();
    const float v0 = view.Velocity().y;
    ASSERT_GT(v0, 5.0f);
    driver.RunFrames(1);
    const float v1 = view.Velocity().y;
    driver.RunFrames(1);
    const float v2 = view.Velocity().y;
    EXPECT_GT(Y(), released);
    EXPECT_NEAR(v2 / v1, std::pow(view.DecelerationRate(), 0.02f), 1e-4f);
    // It comes to rest within the ends, and the velocity with it.
    driver.RunFrames(400);
    EXPECT_EQ(view.Velocity().y, 0.0f);
    EXPECT_GE(Y(), 0.0f);
    EXPECT_LE(Y(), 7.0f + 1e-4f);
}

TEST_F(ScrollFixture, PulledPastTheTopItFollowsLessAndSpringsBackWithoutOvershoot) {
    const int64_t finger = driver.Press(Centre(1));
    driver.MoveTo(finger, Centre(1) - Vec2{0.0f, 0.2f});
    driver.MoveTo(finger, Centre(1) - Vec2{0.0f, 1.2f});
    // Pulled 1 past the top: the content moves less than the finger.
    EXPECT_LT(Y(), -0.2f);
    EXPECT_GT(Y(), -1.0f);
    EXPECT_GT(view.NormalizedPosition().y, 1.0f);
    driver.Release(finger);
    float last = Y();
    for (int i = 0; i < 60; ++i) {
        driver.RunFrames(1);
        EXPECT_GE(Y(), last) << "frame " << i;
        EXPECT_LE(Y(), 1e-5f) << "frame " << i;
        last = Y();
    }
    EXPECT_NEAR(Y(), 0.0f, 1e-5f);
    EXPECT_NEAR(view.NormalizedPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(view.Velocity().y, 0.0f);
}

TEST_F(ScrollFixture, TheReturnRunsOnRealTimeWhileTheGameIsPaused) {
    engine.GetTime().SetTimeScale(0.0);
    driver.DragAt(Centre(1), {0.0f, -1.5f}, 3);
    ASSERT_LT(Y(), 0.0f);
    driver.RunFrames(60);
    EXPECT_NEAR(Y(), 0.0f, 1e-5f);
}

TEST_F(ScrollFixture, TheWheelScrollsWithinTheEnds) {
    ASSERT_TRUE(driver.Wheel("List", {0.0f, -1.0f}));
    EXPECT_NEAR(Y(), view.WheelStep(), 1e-5f);
    ASSERT_TRUE(driver.Wheel("List", {0.0f, 2.0f}));
    EXPECT_EQ(Y(), 0.0f);
    for (int i = 0; i < 30; ++i) driver.Wheel("List", {0.0f, -1.0f});
    EXPECT_NEAR(Y(), 7.0f, 1e-4f);
    EXPECT_NEAR(view.NormalizedPosition().y, 0.0f, 1e-5f);
}

TEST_F(ScrollFixture, NormalizedPositionsRunFromTopOneToBottomZeroAndReportEveryChange) {
    canvas.Layout();
    EXPECT_EQ(view.NormalizedPosition().y, 1.0f);
    view.SetNormalizedPosition({0.0f, 0.0f});
    EXPECT_NEAR(Y(), 7.0f, 1e-5f);
    view.SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_NEAR(Y(), 3.5f, 1e-5f);
    EXPECT_NEAR(view.NormalizedPosition().y, 0.5f, 1e-5f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(changes[1].y, 0.5f, 1e-5f);
    view.SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_EQ(changes.size(), 2u);
    // The content moved at once: the hit test finds what is shown now.
    EXPECT_EQ(canvas.HitTest(Centre(5)), &items[5]->Object());
}

TEST_F(ScrollFixture, MaskedControlsAreClippedToTheViewportAndNotHitOutsideIt) {
    canvas.Layout();
    const Rect viewport = WorldRectOf("List");
    const SpriteRenderer* r = items[5]->Object().GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->Clip().has_value());
    EXPECT_EQ(r->Clip()->rect, viewport);
    EXPECT_EQ(r->Clip()->space, ClipSpace::World);
    // The viewport's own image is not clipped by its mask.
    EXPECT_FALSE(list.GetComponent<SpriteRenderer>()->Clip().has_value());
    // Item 5 lies below the viewport: a tap there reaches nothing.
    const Vec2 below = Centre(5);
    ASSERT_LT(below.y, viewport.y);
    EXPECT_EQ(canvas.HitTest(below), nullptr);
    driver.TapAt(below);
    EXPECT_EQ(items[5]->ClickCount(), 0);
    // Every control is on the canvas's layer.
    for (Button* b : items) EXPECT_EQ(b->Object().Layer(), UiLayer);
}

TEST_F(ScrollFixture, TheFocusMovingIntoTheContentScrollsTheControlIntoView) {
    canvas.SetFocus(items[8]);
    driver.RunFrames(1);
    const Rect viewport = WorldRectOf("List");
    const Rect shown = WorldRectOf("Item8");
    EXPECT_GE(shown.y, viewport.y - 1e-4f);
    EXPECT_LE(shown.Max().y, viewport.Max().y + 1e-4f);
    EXPECT_NEAR(shown.y, viewport.y, 1e-4f);
    // Back to the first by Tab from the last: the list returns to the top.
    driver.PressKey(Key::Tab);
    driver.PressKey(Key::Tab);
    EXPECT_EQ(canvas.Focused(), items[0]);
    EXPECT_NEAR(Y(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace qv
