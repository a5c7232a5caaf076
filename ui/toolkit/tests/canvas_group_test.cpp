// Canvas groups (alpha, interactable, blocking the pointer) and the
// show/hide tweens that fade, pop and slide windows on real time.
#include <gtest/gtest.h>

#include "engine/sprite/sprite_renderer.h"
#include "engine/sprite/text_renderer.h"
#include "engine/tween/tween_manager.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/canvas_group.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/show_hide.h"
#include "ui/toolkit/tests/engine_canvas_fixture.h"

namespace qv {
namespace {

// A window (with a group) holding a panel (with a group) holding a button
// with a caption, over a button of the screen below it.
struct GroupFixture : ::testing::Test, test::EngineCanvas {
    Button& below = MakeButton("Below", root);
    SceneObject& window = Pinned("Window", {0.5f, 0.5f}, {4.0f, 3.0f});
    CanvasGroup& windowGroup = window.AddComponent<CanvasGroup>();
    SceneObject& panel = MakePanel();
    CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
    Button& ok = MakeButton("Ok", panel);

    Button& MakeButton(const char* name, SceneObject& parent) {
        SceneObject& o = Pinned(name, {0.5f, 0.5f}, {1.5f, 0.6f}, {}, &parent);
        o.AddComponent<Image>(Color{0.2f, 0.4f, 0.8f, 0.8f});
        Button& b = o.AddComponent<Button>();
        SceneObject& caption = Control(std::string(name) + "Text", &o);
        caption.GetComponent<RectLayout>()->SetStretch();
        caption.AddComponent<Label>("OK");
        return b;
    }
    SceneObject& MakePanel() {
        SceneObject& p = Control("Panel", &window);
        p.GetComponent<RectLayout>()->SetStretch();
        p.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.5f});
        return p;
    }
    float DrawnAlpha(const Button& b) const { return b.Object().GetComponent<SpriteRenderer>()->GetColor().a; }
    float CaptionAlpha(const Button& b) const {
        return b.Object().Child(0).GetComponent<TextRenderer>()->GetColor().a;
    }
};

TEST_F(GroupFixture, AlphasOfNestedGroupsMultiplyIntoImagesAndLabelsAsDrawn) {
    windowGroup.SetAlpha(0.5f);
    panelGroup.SetAlpha(0.5f);
    // The button's image shows its look's normal colour (alpha 1).
    EXPECT_FLOAT_EQ(DrawnAlpha(ok), 0.25f);
    EXPECT_FLOAT_EQ(CaptionAlpha(ok), 0.25f);
    EXPECT_FLOAT_EQ(panel.GetComponent<SpriteRenderer>()->GetColor().a, 0.5f * 0.25f);
    EXPECT_FLOAT_EQ(window.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    // The image keeps its own colour; only the drawn one is multiplied.
    EXPECT_FLOAT_EQ(panel.GetComponent<Image>()->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha(below), 1.0f);
    // A group switched off counts for nothing from the next pass.
    windowGroup.SetEnabled(false);
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(CaptionAlpha(ok), 0.5f);
}

TEST_F(GroupFixture, ANonInteractableGroupStopsItsButtonsAndTheirFocus) {
    ASSERT_TRUE(driver.Tap("Ok"));
    EXPECT_EQ(ok.ClickCount(), 1);
    panelGroup.SetInteractable(false);
    EXPECT_EQ(ok.State(), SelectableState::Disabled);
    ASSERT_TRUE(driver.Tap("Ok"));
    EXPECT_EQ(ok.ClickCount(), 1);
    EXPECT_EQ(below.ClickCount(), 0);  // the window still covers it
    for (Selectable* s : canvas.FocusRing()) EXPECT_NE(s, &ok);
    panelGroup.SetInteractable(true);
    EXPECT_EQ(ok.State(), SelectableState::Normal);
}

TEST_F(GroupFixture, AGroupThatDoesNotBlockRaycastsLetsThePointerThroughToWhatLiesBelow) {
    windowGroup.SetBlocksRaycasts(false);
    ASSERT_TRUE(driver.Tap("Ok"));
    EXPECT_EQ(ok.ClickCount(), 0);
    EXPECT_EQ(below.ClickCount(), 1);
}

TEST_F(GroupFixture, FadesPopsAndSlidesRunOnRealTimeAndEachReplacesTheObjectsLastOne) {
    engine.GetTime().SetTimeScale(0.0);
    windowGroup.SetAlpha(0.0f);
    FadeTo(windowGroup, 1.0f, 0.25f);
    driver.RunFrames(5);
    EXPECT_GT(windowGroup.Alpha(), 0.0f);
    EXPECT_LT(windowGroup.Alpha(), 1.0f);
    // Fading out again ends the fade in where it is.
    const float midway = windowGroup.Alpha();
    FadeTo(windowGroup, 0.0f, 0.25f);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1);
    driver.RunFrames(20);
    EXPECT_EQ(windowGroup.Alpha(), 0.0f);
    EXPECT_GT(midway, 0.0f);

    PopIn(window);
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1.1f);
    driver.RunFrames(20);
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(window.LocalScale().y, 1.0f);

    RectLayout& r = *window.GetComponent<RectLayout>();
    SlideTo(r, {0.0f, -3.0f});
    driver.RunFrames(20);
    EXPECT_EQ(r.Position(), (Vec2{0.0f, -3.0f}));
    EXPECT_NEAR(WorldRectOf("Window").Center().y, -3.0f, 1e-4f);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace qv
