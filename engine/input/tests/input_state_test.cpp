/*
 * Drives InputState through scripted frames and checks what a game would read in each one. In the
 * table tests a loop calls NewFrame, plays a step's events and compares the result, so a step's
 * expectation depends on the steps before it. A central rule is that a press is seen for a frame:
 * a release that comes in the press frame waits for the next one. Other tests cover keys shared
 * between sources, focus loss and the values that clear at NewFrame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_state.h"

namespace qv {
namespace {

// "id:Phase@x,y" for every touch of the frame, in list order.
std::string Describe(const InputState& in) {
    std::string out;
    for (const Touch& t : in.Touches()) {
        if (!out.empty()) out += " ";
        // The casts drop any fraction and keep to_string from printing six decimals, so expected
        // strings stay short; the tests use whole coordinates.
        out += std::to_string(t.id) + ":" + TouchPhaseName(t.phase) + "@" + std::to_string(static_cast<int>(t.position.x)) +
               "," + std::to_string(static_cast<int>(t.position.y));
    }
    return out;
}

// A null events means a frame in which nothing happens, which shows what NewFrame alone does to
// the touches.
struct Frame {
    std::function<void(InputState&)> events;
    const char* touches;
};

void RunFrames(const std::vector<Frame>& frames) {
    InputState in;
    for (size_t i = 0; i < frames.size(); ++i) {
        // One InputState lives through all the frames. NewFrame comes before the events, since the
        // phases are read after the events of the same frame.
        in.NewFrame();
        if (frames[i].events) frames[i].events(in);
        EXPECT_EQ(Describe(in), frames[i].touches) << "frame " << i;
    }
}

TEST(InputState, TouchPhasesAcrossFrames) {
    RunFrames({
        {[](InputState& in) { in.FingerDown(7, {10, 10}); }, "7:Began@10,10"},
        {nullptr, "7:Stationary@10,10"},
        {[](InputState& in) { in.FingerMove(7, {20, 10}); }, "7:Moved@20,10"},
        {[](InputState& in) {
             in.FingerDown(3, {500, 40});  // a second finger joins after the first
             // Two moves in one frame leave one Moved touch at the last position, 30,14.
             in.FingerMove(7, {25, 12});
             in.FingerMove(7, {30, 14});
         },
         "7:Moved@30,14 3:Began@500,40"},
        {[](InputState& in) { in.FingerUp(7, {31, 15}); }, "7:Ended@31,15 3:Stationary@500,40"},
        {[](InputState& in) { in.FingerCancel(3); }, "3:Canceled@500,40"},
        {[](InputState& in) {
             // Finger 3 was cancelled in the frame before and has left the list, so its late move
             // must not bring it back.
             in.FingerMove(3, {1, 1});  // unknown ids are ignored
             in.FingerUp(9, {1, 1});
         },
         ""},
    });
}

TEST(InputState, AReleaseInThePressFrameWaitsForTheNextFrame) {
    RunFrames({
        // A tap shorter than a frame: seen as Began, then Ended.
        {[](InputState& in) {
             in.FingerDown(1, {5, 5});
             // A move in the press frame updates the position, x from 5 to 6, but the phase stays
             // Began. The lift at 8,5 is kept for the next frame, position included.
             in.FingerMove(1, {6, 5});
             in.FingerUp(1, {8, 5});
         },
         "1:Began@6,5"},
        {nullptr, "1:Ended@8,5"},
        {nullptr, ""},
        // Lifted and pressed again with the same id in one frame: the new press starts next frame.
        {[](InputState& in) { in.FingerDown(2, {0, 0}); }, "2:Began@0,0"},
        {[](InputState& in) {
             // These three events spread over three frames: Ended now, Began at 50,50 next, and
             // its Ended after that. Merging them would hide the second press from code that looks
             // once a frame.
             in.FingerUp(2, {0, 0});
             in.FingerDown(2, {50, 50});
             in.FingerUp(2, {50, 50});
         },
         "2:Ended@0,0"},
        {nullptr, "2:Began@50,50"},
        {nullptr, "2:Ended@50,50"},
        // Focus lost: every touch is cancelled (after its Began frame).
        {[](InputState& in) {
             in.FingerDown(4, {1, 2});
             in.FocusLost();
         },
         "4:Began@1,2"},
        {nullptr, "4:Canceled@1,2"},
    });
}

TEST(InputState, TheLeftMouseButtonIsATouch) {
    const int64_t m = InputState::MouseTouchId;
    const std::string id = std::to_string(m);
    InputState in;
    in.NewFrame();
    in.MouseMove({3, 4});  // hovering makes no touch
    // Only the left button makes a touch, so the right press shows up in the button state alone.
    in.MouseButtonDown(MouseButton::Right, {3, 4});
    EXPECT_TRUE(in.Touches().empty());
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Right));
    in.MouseButtonDown(MouseButton::Left, {3, 4});
    EXPECT_EQ(Describe(in), id + ":Began@3,4");
    in.NewFrame();
    in.MouseMove({9, 4});
    EXPECT_EQ(Describe(in), id + ":Moved@9,4");
    // deltaPosition is this frame's movement, 9 - 3 = 6 in x; startPosition keeps the press point.
    EXPECT_EQ(in.FindTouch(m)->deltaPosition, (Vec2{6, 0}));
    EXPECT_EQ(in.FindTouch(m)->startPosition, (Vec2{3, 4}));
    EXPECT_FALSE(in.GetMouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(in.GetMouseButton(MouseButton::Right));
    in.NewFrame();
    // No MouseMove to 9,5 precedes this, so the button event itself must update the mouse
    // position.
    in.MouseButtonUp(MouseButton::Left, {9, 5});
    EXPECT_EQ(Describe(in), id + ":Ended@9,5");
    EXPECT_TRUE(in.GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(in.MousePosition(), (Vec2{9, 5}));
    in.NewFrame();
    EXPECT_TRUE(in.Touches().empty());
}

TEST(InputState, KeyEdgesLastOneFrame) {
    struct Step {
        std::function<void(InputState&)> events;
        // down and up are edges of the current frame; held is the state once its events are in.
        bool down, held, up;
    };
    const std::vector<Step> steps = {
        {[](InputState& in) { in.KeyDown(Key::Left); }, true, true, false},
        {[](InputState& in) { in.KeyDown(Key::Left, true); }, false, true, false},  // auto-repeat
        {[](InputState& in) { in.KeyDown(Key::Left); }, false, true, false},        // already held
        {[](InputState& in) { in.KeyUp(Key::Left); }, false, false, true},
        {nullptr, false, false, false},
        // Pressed and released within one frame: pressed now, released next frame.
        {[](InputState& in) {
             in.KeyDown(Key::Left);
             in.KeyUp(Key::Left);
         },
         true, true, false},
        {nullptr, false, false, true},
        {nullptr, false, false, false},
        // Released and pressed again within one frame: both edges, still held.
        {[](InputState& in) { in.KeyDown(Key::Left); }, true, true, false},
        {[](InputState& in) {
             // In this order both edges fit in one frame, because the key was held before and is
             // held after. The press and release above take two frames, so that the key is seen as
             // held at least once.
             in.KeyUp(Key::Left);
             in.KeyDown(Key::Left);
         },
         true, true, true},
        {[](InputState& in) { in.FocusLost(); }, false, false, true},
    };
    InputState in;
    for (size_t i = 0; i < steps.size(); ++i) {
        in.NewFrame();
        if (steps[i].events) steps[i].events(in);
        EXPECT_EQ(in.GetKeyDown(Key::Left), steps[i].down) << "frame " << i;
        EXPECT_EQ(in.GetKey(Key::Left), steps[i].held) << "frame " << i;
        EXPECT_EQ(in.GetKeyUp(Key::Left), steps[i].up) << "frame " << i;
        EXPECT_FALSE(in.GetKey(Key::Right));
    }
    // Key::Unknown is ignored, so an unmapped key does not count as a key being down.
    in.KeyDown(Key::Unknown);
    EXPECT_FALSE(in.AnyKeyDown());
    EXPECT_EQ(KeyName(Key::F11), "F11");
    EXPECT_EQ(KeyName(Key::Equals), "Equals");
}

TEST(InputState, AKeyHeldByTwoSourcesReleasesWhenTheLastLetsGo) {
    using S = KeySource;
    struct Step {
        std::function<void(InputState&)> events;
        bool down, held, up;
    };
    const std::vector<Step> steps = {
        {[](InputState& in) { in.KeyDown(Key::Left, S::Keyboard); }, true, true, false},
        {[](InputState& in) { in.KeyDown(Key::Left, S::Gamepad); }, false, true, false},
        // The keyboard lets go while the pad still holds it.
        {[](InputState& in) { in.KeyUp(Key::Left, S::Keyboard); }, false, true, false},
        // A source letting go of a key it does not hold changes nothing.
        {[](InputState& in) { in.KeyUp(Key::Left, S::Script); }, false, true, false},
        {[](InputState& in) { in.KeyUp(Key::Left, S::Gamepad); }, false, false, true},
        // Both take it in one frame and let go in the next: one press, one release.
        {[](InputState& in) {
             in.KeyDown(Key::Left, S::Gamepad);
             in.KeyDown(Key::Left, S::Keyboard);
         },
         true, true, false},
        {[](InputState& in) {
             in.KeyUp(Key::Left, S::Keyboard);
             in.KeyUp(Key::Left, S::Gamepad);
         },
         false, false, true},
        // A quick tap by one source while the other takes the key in the same frame.
        {[](InputState& in) {
             // The keyboard's release waits for the next frame, and the pad's press queues behind
             // it. The next frame therefore shows a release and a new press together, and the one
             // after it a plain hold.
             in.KeyDown(Key::Left, S::Keyboard);
             in.KeyUp(Key::Left, S::Keyboard);
             in.KeyDown(Key::Left, S::Gamepad);
         },
         true, true, false},
        {nullptr, true, true, true},
        {nullptr, false, true, false},
        // Losing focus lets go for every source at once.
        {[](InputState& in) {
             // The pad still holds the key from the frames before, so the loss clears two sources.
             // The pad's own release in the next frame then finds nothing to let go of.
             in.KeyDown(Key::Left, S::Script);
             in.FocusLost();
         },
         false, false, true},
        {[](InputState& in) { in.KeyUp(Key::Left, S::Gamepad); }, false, false, false},
        {[](InputState& in) { in.KeyDown(Key::Left, S::Keyboard); }, true, true, false},
    };
    InputState in;
    for (size_t i = 0; i < steps.size(); ++i) {
        in.NewFrame();
        if (steps[i].events) steps[i].events(in);
        EXPECT_EQ(in.GetKeyDown(Key::Left), steps[i].down) << "frame " << i;
        EXPECT_EQ(in.GetKey(Key::Left), steps[i].held) << "frame " << i;
        EXPECT_EQ(in.GetKeyUp(Key::Left), steps[i].up) << "frame " << i;
    }
}

TEST(InputState, FocusLostIsReadForOneFrame) {
    InputState in;
    in.NewFrame();
    EXPECT_FALSE(in.FocusLostThisFrame());
    in.KeyDown(Key::Right);
    in.NewFrame();
    in.FocusLost();
    EXPECT_TRUE(in.FocusLostThisFrame());
    EXPECT_TRUE(in.GetKeyUp(Key::Right));
    in.NewFrame();
    EXPECT_FALSE(in.FocusLostThisFrame());
    EXPECT_FALSE(in.GetKey(Key::Right));
}

TEST(InputState, PerFrameTextWheelAndResizeClearAtTheBoundary) {
    InputState in;
    in.NewFrame();
    in.TextInput("ab");
    // A multi-byte sequence must be appended byte for byte after the earlier text.
    in.TextInput("\xED\x95\x9C");
    in.MouseWheel({0, 1});
    // Wheel steps add up within the frame, 1 + 2 = 3.
    in.MouseWheel({0, 2});
    in.WindowResized(800, 600);
    EXPECT_EQ(in.Text(), "ab\xED\x95\x9C");
    EXPECT_EQ(in.WheelDelta(), (Vec2{0, 3}));
    EXPECT_TRUE(in.Resized());
    in.RequestQuit();
    // The text, wheel and resize flag clear here; the window size is lasting state and stays 800
    // by 600.
    in.NewFrame();
    EXPECT_EQ(in.Text(), "");
    EXPECT_EQ(in.WheelDelta(), Vec2::Zero());
    EXPECT_FALSE(in.Resized());
    EXPECT_EQ(in.WindowWidth(), 800);
    EXPECT_EQ(in.WindowHeight(), 600);
    EXPECT_TRUE(in.QuitRequested());  // stays until the program acts on it
}

}  // namespace
}  // namespace qv
