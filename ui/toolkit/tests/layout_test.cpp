/*
 * Checks how RectLayout turns anchors, pivot, size and position into world rectangles, and how the
 * canvas keeps them up to date. The tests change a layout, run Canvas::Layout and compare the
 * results; the count it returns tells how many rectangles were resolved again. Later tests cover
 * scaling, hit checks and the draw order of visuals.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/sprite/sprite_renderer.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

// A canvas 10 × 6 centred on (1, 2) with a 4 × 2 panel at its centre.
struct LayoutFixture : ::testing::Test {
    Scene scene;
    // The members are initialised in this order, and each reference needs the one before it: the
    // root needs the scene, the canvas and the panel need the root.
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(Rect{-4.0f, -1.0f, 10.0f, 6.0f});
    SceneObject& panel = scene.CreateObject("Panel", &root);
    RectLayout& panelRect = panel.AddComponent<RectLayout>();

    LayoutFixture() { panelRect.SetSizeDelta({4.0f, 2.0f}); }

    RectLayout& AddChild(const char* name, SceneObject& parent) {
        return scene.CreateObject(name, &parent).AddComponent<RectLayout>();
    }
};

// Compares part by part with a float tolerance, so a failure names the side that is off.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

struct Placement {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect world;  // inside the panel, whose world rect is (-1, 1)-(3, 3)
};

class Placements : public LayoutFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(Placements, ResolveInsideTheParent) {
    const Placement& c = GetParam();
    RectLayout& r = AddChild("Child", panel);
    r.SetAnchorMin(c.anchorMin);
    r.SetAnchorMax(c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetPosition(c.position);
    canvas.Layout();
    ExpectRect(panelRect.WorldRect(), Rect{-1.0f, 1.0f, 4.0f, 2.0f});
    ExpectRect(r.WorldRect(), c.world);
    // The object's origin is the pivot.
    const Vec3 p = r.Object().Position();
    EXPECT_FLOAT_EQ(p.x, c.world.x + c.pivot.x * c.world.width);
    EXPECT_FLOAT_EQ(p.y, c.world.y + c.pivot.y * c.world.height);
}

// The anchors pick an area of the parent, the size delta is added to that area's size, and the
// position moves the pivot. For TopRightCorner the anchor is the panel's corner (3, 3); moved by
// -0.25 the pivot is at (2.75, 3), and with size 1 × 0.5 the rectangle starts at (1.75, 2.5). For
// StretchShrunk the 4 × 2 area shrinks by (1, 0.5) to 3 × 1.5 about the centre.
INSTANTIATE_TEST_SUITE_P(
    Rects, Placements,
    ::testing::Values(
        Placement{"CentrePinned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {0.5f, 1.5f, 1, 1}},
        Placement{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {1, 0.5f}, {-0.25f, 0}, {1.75f, 2.5f, 1, 0.5f}},
        Placement{"BottomLeftOffset", {0, 0}, {0, 0}, {0, 0}, {2, 1}, {0.5f, 0.25f}, {-0.5f, 1.25f, 2, 1}},
        Placement{"FullStretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-1, 1, 4, 2}},
        Placement{"StretchShrunk", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-1, -0.5f}, {0, 0}, {-0.5f, 1.25f, 3, 1.5f}},
        Placement{"TopStripe", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {-1, 2.5f, 4, 0.5f}},
        Placement{"LeftHalfPivotCorner", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 0}, {-0.5f, 1, 2, 2}}),
    [](const ::testing::TestParamInfo<Placement>& p) { return std::string(p.param.name); });

// Margins hold for any pivot: the stretch position compensates for it.
TEST_F(LayoutFixture, StretchKeepsMarginsWhateverThePivot) {
    for (const Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 0.25f}}) {
        RectLayout& r = AddChild("Margins", panel);
        r.SetPivot(pivot);
        // The margins are left, bottom, right, top: x is -1 + 0.5, y is 1 + 0.25, the width 4 -
        // 0.5 - 1 = 2.5 and the height 2 - 0.25 - 0.75 = 1.
        r.SetStretch(0.5f, 0.25f, 1.0f, 0.75f);
        canvas.Layout();
        ExpectRect(r.WorldRect(), Rect{-0.5f, 1.25f, 2.5f, 1.0f});
        scene.DestroyImmediate(r.Object());
    }
}

TEST_F(LayoutFixture, OnlyWhatChangedIsResolvedAgain) {
    RectLayout& a = AddChild("A", panel);
    AddChild("AChild", a.Object());
    RectLayout& b = AddChild("B", root);
    // The four are the panel, A, AChild and B; the canvas's own object is not counted.
    EXPECT_EQ(canvas.Layout(), 4u);
    EXPECT_EQ(canvas.Layout(), 0u) << "nothing changed";

    a.SetPosition({0.5f, 0.0f});  // moves A; its child's parent rect is the same
    EXPECT_EQ(canvas.Layout(), 1u);
    a.SetSizeDelta({2.0f, 2.0f});  // resizes A: its child follows
    EXPECT_EQ(canvas.Layout(), 2u);
    panelRect.SetSizeDelta({5.0f, 2.0f});  // the panel and A; A's size, so its child, stays
    EXPECT_EQ(canvas.Layout(), 2u);
    b.SetStretch();
    canvas.SetRect(Rect{0.0f, 0.0f, 8.0f, 4.0f});  // both top-level rects; the panel's size stays
    // B changed twice, by its new anchors and by the new canvas size, yet one pass resolves it
    // once; the panel is the other.
    EXPECT_EQ(canvas.Layout(), 2u);
    ExpectRect(b.WorldRect(), Rect{0.0f, 0.0f, 8.0f, 4.0f});
}

TEST_F(LayoutFixture, ScaledParentScalesChildrenAboutItsPivot) {
    RectLayout& r = AddChild("Child", panel);
    r.SetStretch();
    panel.SetLocalScale({0.5f, 0.5f});
    canvas.Layout();
    // The panel's pivot is its centre (1, 2), so at half scale its 4 × 2 become 2 × 1 around that
    // point.
    ExpectRect(r.WorldRect(), Rect{0.0f, 1.5f, 2.0f, 1.0f});
    EXPECT_TRUE(r.ContainsWorld({0.1f, 1.6f}));
    // This point lies inside the panel at full size but outside the scaled one.
    EXPECT_FALSE(r.ContainsWorld({-0.5f, 1.6f}));
    panel.SetLocalScale({0.0f, 0.0f});
    // No layout pass runs after the scale change, so the check has to follow the object's current
    // scale. The point tested is the pivot, onto which the whole rectangle collapses.
    EXPECT_FALSE(r.ContainsWorld({1.0f, 2.0f})) << "scaled to nothing catches nothing";
}

// Visuals cover the control's rectangle and are ordered like the walk, with
// SortOrder lifting a sibling over later ones.
TEST_F(LayoutFixture, VisualsFollowTheRectangleAndDrawOrder) {
    RectLayout& back = AddChild("Back", panel);
    back.SetStretch();
    Image& backImage = back.Object().AddComponent<Image>(Color{1, 0, 0, 1});
    RectLayout& front = AddChild("Front", panel);
    front.SetPinned({0, 0}, {1, 0.5f});
    Label& text = front.Object().AddComponent<Label>("Hi");
    canvas.Layout();

    SpriteRenderer* sprite = backImage.Renderer();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->LocalRect(), back.LocalRect());
    EXPECT_EQ(sprite->GetColor(), (Color{1, 0, 0, 1}));
    ASSERT_NE(text.Renderer(), nullptr);
    EXPECT_EQ(text.Renderer()->Text(), "Hi");
    // Siblings draw in the order they were created, so the later one has the higher order.
    EXPECT_LT(sprite->Order(), text.Renderer()->Order());

    // A sort order above the sibling's default puts the earlier control on top; the next layout
    // pass hands the new order to the renderers.
    back.SetSortOrder(1);
    canvas.Layout();
    EXPECT_GT(sprite->Order(), text.Renderer()->Order());
}

}  // namespace
}  // namespace qv
