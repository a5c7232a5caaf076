/*
 * Checks which control a pointer hits and which events follow. A Recorder on a control writes what
 * it hears into the fixture's log, and the tests compare that log with the expected sequence. A
 * press picks the control, and moves and the release of the same pointer id then go to it wherever
 * the pointer is. Most tests call the canvas directly in world points; the last one sends screen
 * touches through an InputState and a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/scene/scene.h"
#include "engine/sprite/camera.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/pointer_events.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

// Writes every event it gets into the test's log as "kind:object".
class Recorder : public Cloneable<Recorder>,
                 public IPointerDownHandler,
                 public IPointerDragHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Keeps only the address, so recorders on several controls write into one log and the order
    // between controls shows.
    explicit Recorder(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerDrag(const PointerEvent& e) override {
        Write("drag");
        // Sums the deltas, so a test can check that they add up to the whole way from press to
        // release.
        dragged = dragged + e.delta;
    }
    // A canceled release arrives through the same call as a normal one, and only the flag tells
    // them apart.
    void OnPointerUp(const PointerEvent& e) override { Write(e.canceled ? "cancel" : "up"); }
    void OnPointerClick(const PointerEvent&) override { Write("click"); }
    Vec2 dragged;

private:
    void Write(const char* kind) { log_->push_back(std::string(kind) + ":" + Object().Name()); }
    std::vector<std::string>* log_;
};

// A canvas 8 × 4 centred on the origin, pointers in world points.
struct PointerFixture : ::testing::Test {
    Scene scene;
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>(Rect{-4.0f, -2.0f, 8.0f, 4.0f});
    std::vector<std::string> log;

    // A control pinned at the canvas point `centre` with `size`.
    SceneObject& Control(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent != nullptr ? parent : &root);
        RectLayout& r = o.AddComponent<RectLayout>();
        r.SetSizeDelta(size);
        // With a parent given, the control fills it and `centre` goes unused.
        if (parent == nullptr) r.SetPosition(centre);
        else r.SetStretch();
        return o;
    }
    Recorder& Listen(SceneObject& o) { return o.AddComponent<Recorder>(log); }

    void Tap(Vec2 at, int64_t id = 1) {
        canvas.Layout();
        canvas.PointerDown(id, at);
        canvas.PointerUp(id, at);
    }
    // Lays out first, so changes made just before the call count in the hit test.
    std::string Hit(Vec2 at) {
        canvas.Layout();
        SceneObject* o = canvas.HitTest(at);
        return o != nullptr ? o->Name() : "(none)";
    }
};

TEST_F(PointerFixture, TheTopmostCatchingControlIsHit) {
    Listen(Control("Below", {0, 0}, {2, 2}));
    SceneObject& above = Control("Above", {0.5f, 0}, {2, 2});
    above.AddComponent<Image>();
    SceneObject& ignored = Control("Ignored", {0, 0}, {4, 4});
    ignored.AddComponent<Image>();
    ignored.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    Control("Plain", {0, 0}, {4, 4});  // a bare rectangle catches nothing

    // Below covers x from -1 to 1 and Above from -0.5 to 1.5. Ignored and Plain lie over both but
    // let the pointer through.
    EXPECT_EQ(Hit({1.0f, 0}), "Above");
    EXPECT_EQ(Hit({-0.9f, 0}), "Below");
    EXPECT_EQ(Hit({3.0f, 0}), "(none)");

    // Above was made later, so only the lower sort order can put it under Below.
    above.GetComponent<RectLayout>()->SetSortOrder(-1);  // now drawn first, under Below
    EXPECT_EQ(Hit({0.2f, 0}), "Below");
    above.GetComponent<RectLayout>()->SetSortOrder(0);
    above.SetActive(false);
    EXPECT_EQ(Hit({0.9f, 0}), "Below");
    above.SetActive(true);
    above.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Hit({0.9f, 0}), "Below") << "an image switched off catches nothing";
}

// The edges: min inclusive, max exclusive, so two controls side by side
// never both claim a point.
TEST_F(PointerFixture, EdgesBelongToOneControlOnly) {
    Listen(Control("Left", {-1, 0}, {2, 2}));
    Listen(Control("Right", {1, 0}, {2, 2}));
    // Left covers x from -2 to 0 and Right from 0 to 2. The shared edge 0 is Right's minimum, so
    // Right gets it, while 2 is Right's maximum and belongs to nobody; the same holds for the top
    // edge at y = 1.
    EXPECT_EQ(Hit({0.0f, 0}), "Right");
    EXPECT_EQ(Hit({-2.0f, 0}), "Left");
    EXPECT_EQ(Hit({2.0f, 0}), "(none)");
    EXPECT_EQ(Hit({0.5f, 1.0f}), "(none)");
}

TEST_F(PointerFixture, ABlockingRectangleSwallowsThePointer) {
    Listen(Control("Button", {0, 0}, {2, 2}));
    SceneObject& dimmer = Control("Dimmer", {0, 0}, {8, 4});
    // The dimmer has neither an image nor a handler; the Block mode alone makes it catch the
    // pointer over the whole canvas.
    dimmer.GetComponent<RectLayout>()->SetHit(HitMode::Block);
    Tap({0, 0});
    EXPECT_TRUE(log.empty()) << "nothing below a dimmer hears the tap";
    EXPECT_EQ(Hit({0, 0}), "Dimmer");
    dimmer.SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"down:Button", "up:Button", "click:Button"}));
}

TEST_F(PointerFixture, EventsGoToTheNearestHandlerAboveTheHit) {
    SceneObject& button = Control("Button", {0, 0}, {2, 1});
    Listen(button);
    SceneObject& icon = Control("Icon", {}, {}, &button);
    icon.AddComponent<Image>();
    Control("Caption", {}, {}, &button).AddComponent<Label>("Go");
    // The caption fills the same rectangle and comes later, yet the icon is hit: a label does not
    // catch the pointer by itself.
    EXPECT_EQ(Hit({0, 0}), "Icon");
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"down:Button", "up:Button", "click:Button"}));
}

struct ReleaseCase {
    const char* name;
    Vec2 path[3];  // press, move, release
    bool canceled;
    std::vector<std::string> want;
};

// Found by GoogleTest through its name and argument types, so a failing case prints its name.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class Releases : public PointerFixture, public ::testing::WithParamInterface<ReleaseCase> {};

// The pressed control always hears the release; it is clicked only when the
// pointer comes up over it.
TEST_P(Releases, ClickOnlyWhereThePressWas) {
    const ReleaseCase& c = GetParam();
    Listen(Control("A", {-1, 0}, {2, 2}));
    Listen(Control("B", {1, 0}, {2, 2}));
    canvas.Layout();
    canvas.PointerDown(7, c.path[0]);
    canvas.PointerMove(7, c.path[1]);
    canvas.PointerUp(7, c.path[2], c.canceled);
    EXPECT_EQ(log, c.want);
    // However the press ended, and even if it hit nothing, the canvas must not keep the pointer.
    EXPECT_EQ(canvas.HeldPointers(), 0u);
}

// A covers x from -2 to 0 and B from 0 to 2. In WanderAndBack the move to 1 is a drag for A
// although B is under it, and the release at -1.5 is itself a movement, so a second drag comes
// before the up. In ReleasedOverAnother only the release moves, which gives one drag and no click.
// A press at 3.5 hits nothing, so going over B later logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, Releases,
    ::testing::Values(
        ReleaseCase{"Still", {{-1, 0}, {-1, 0}, {-1, 0}}, false, {"down:A", "up:A", "click:A"}},
        ReleaseCase{"WanderAndBack", {{-1, 0}, {1, 0}, {-1.5f, 0}}, false,
                    {"down:A", "drag:A", "drag:A", "up:A", "click:A"}},
        ReleaseCase{"ReleasedOverAnother", {{-1, 0}, {-1, 0}, {1, 0}}, false, {"down:A", "drag:A", "up:A"}},
        ReleaseCase{"ReleasedOverNothing", {{-1, 0}, {-1, 0}, {3.5f, 0}}, false, {"down:A", "drag:A", "up:A"}},
        ReleaseCase{"Canceled", {{-1, 0}, {-1, 0}, {-1, 0}}, true, {"down:A", "cancel:A"}},
        ReleaseCase{"PressedNothing", {{3.5f, 0}, {1, 0}, {1, 0}}, false, {}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& p) { return std::string(p.param.name); });

TEST_F(PointerFixture, DragsGoToTheDragHandlerWithTheirDeltas) {
    SceneObject& list = Control("List", {0, 0}, {4, 4});
    Recorder& lists = Listen(list);
    canvas.Layout();
    canvas.PointerDown(1, {0, 0});
    canvas.PointerMove(1, {0.25f, 0.5f});
    canvas.PointerMove(1, {0.25f, 0.5f});  // no movement, no event
    canvas.PointerMove(1, {0.5f, 1.5f});
    // The release is where the last move ended, so it adds no drag. It is still over the list, so
    // the click follows in spite of the dragging.
    canvas.PointerUp(1, {0.5f, 1.5f});
    EXPECT_EQ(log, (std::vector<std::string>{"down:List", "drag:List", "drag:List", "up:List", "click:List"}));
    // The two deltas are (0.25, 0.5) and (0.25, 1).
    EXPECT_EQ(lists.dragged, (Vec2{0.5f, 1.5f}));
}

TEST_F(PointerFixture, FingersAreIndependent) {
    Listen(Control("A", {-1, 0}, {2, 2}));
    Listen(Control("B", {1, 0}, {2, 2}));
    canvas.Layout();
    canvas.PointerDown(1, {-1, 0});
    canvas.PointerDown(2, {1, 0});
    EXPECT_EQ(canvas.PressedBy(1)->Name(), "A");
    EXPECT_EQ(canvas.PressedBy(2)->Name(), "B");
    canvas.PointerUp(2, {1, 0});
    canvas.PointerUp(1, {1, 0});  // finger 1 comes up over B: no click
    // Finger 1 first moves as part of its release, so its drag comes just before its up, and both
    // go to A although B is under the finger.
    EXPECT_EQ(log, (std::vector<std::string>{"down:A", "down:B", "up:B", "click:B", "drag:A", "up:A"}));
}

TEST_F(PointerFixture, AControlDestroyedWhilePressedHearsNothingMore) {
    SceneObject& a = Control("A", {0, 0}, {2, 2});
    Listen(a);
    canvas.Layout();
    canvas.PointerDown(1, {0, 0});
    // Destroyed in the middle of a press: the canvas must drop the control, yet still accept the
    // finger's later move and release.
    scene.DestroyImmediate(a);
    EXPECT_EQ(canvas.PressedBy(1), nullptr);
    canvas.PointerMove(1, {0.5f, 0});
    canvas.PointerUp(1, {0.5f, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"down:A"}));
    EXPECT_EQ(canvas.HeldPointers(), 0u);
}

// Touches in screen pixels reach the control through the interface camera.
TEST_F(PointerFixture, TouchesOfTheInputStateAreSeenThroughTheCamera) {
    const Camera ui({0, 0}, 2.0f, 800, 400);  // 8 × 4 world units
    canvas.SetCamera(&ui);
    InputState input;
    canvas.SetInput(&input);
    Listen(Control("TopRight", {3.5f, 1.5f}, {1, 1}));
    // 400 pixels show 4 units, so a unit is 100 pixels, and screen y runs down from the top. Pixel
    // (780, 20) is the point (3.8, 1.8), inside the control's 3 to 4 by 1 to 2.
    input.FingerDown(5, {780.0f, 20.0f});
    scene.RunFrame(0.02f);
    // Press and release go into separate input frames, with a scene frame after each for the
    // canvas to read them.
    input.NewFrame();
    input.FingerUp(5, {780.0f, 20.0f});
    scene.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"down:TopRight", "up:TopRight", "click:TopRight"}));
    // The way back: (3.5 + 4) × 100 = 750 across and (2 - 1.5) × 100 = 50 down.
    const Vec2 screen = canvas.CanvasToScreen({3.5f, 1.5f});
    EXPECT_FLOAT_EQ(screen.x, 750.0f);
    EXPECT_FLOAT_EQ(screen.y, 50.0f);
}

}  // namespace
}  // namespace qv
