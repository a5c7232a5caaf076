// Gamepads as keys: the button map, the stick's dead zone and hysteresis, and
// keys held by several pads, controls and the keyboard at once.
#include <gtest/gtest.h>

#include "engine/input/gamepad_keys.h"
#include "engine/input/input_state.h"

namespace qv {
namespace {

TEST(GamepadKeys, ButtonsStandForTheirKeys) {
    struct Case {
        PadButton button;
        Key key;
    };
    for (const Case c : {Case{PadButton::DPadLeft, Key::Left}, Case{PadButton::DPadRight, Key::Right},
                         Case{PadButton::DPadUp, Key::Up}, Case{PadButton::DPadDown, Key::Down},
                         Case{PadButton::A, Key::Enter}, Case{PadButton::B, Key::Escape},
                         Case{PadButton::Start, Key::Escape}}) {
        InputState in;
        GamepadKeys pads;
        in.NewFrame();
        pads.Button(7, c.button, true, in);
        EXPECT_TRUE(in.GetKeyDown(c.key)) << KeyName(c.key);
        in.NewFrame();
        pads.Button(7, c.button, false, in);
        EXPECT_TRUE(in.GetKeyUp(c.key)) << KeyName(c.key);
        EXPECT_EQ(pads.PadsHolding(), 0u);
    }
}

// The stick's x axis moved through `values`, one per frame: Right held after each?
TEST(GamepadKeys, TheStickHasADeadZoneAndDoesNotChatterAtTheEdge) {
    struct Step {
        float x;
        bool right, left;
    };
    const std::vector<Step> steps = {
        {0.2f, false, false},   // dead zone
        {0.45f, false, false},  // not yet
        {0.55f, true, false},   // taken
        {0.45f, true, false},   // resting near the edge: still held
        {0.35f, true, false},
        {0.55f, true, false},
        {0.25f, false, false},  // back in the dead zone: let go
        {0.45f, false, false},
        {-0.6f, false, true},   // the other way
        {0.7f, true, false},    // straight across: left let go, right taken
        {1.5f, true, false},    // clamped
        {0.0f, false, false},
    };
    InputState in;
    GamepadKeys pads;
    int presses = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        in.NewFrame();
        pads.Axis(1, PadAxis::LeftX, steps[i].x, in);
        if (in.GetKeyDown(Key::Right)) ++presses;
        EXPECT_EQ(in.GetKey(Key::Right), steps[i].right) << "step " << i;
        EXPECT_EQ(in.GetKey(Key::Left), steps[i].left) << "step " << i;
    }
    EXPECT_EQ(presses, 2) << "one press per crossing, no chatter";

    in.NewFrame();
    pads.Axis(1, PadAxis::LeftY, 0.8f, in);
    EXPECT_TRUE(in.GetKeyDown(Key::Down));
    in.NewFrame();
    pads.Axis(1, PadAxis::LeftY, -0.8f, in);
    EXPECT_TRUE(in.GetKey(Key::Up));
    EXPECT_TRUE(in.GetKeyUp(Key::Down));
}

TEST(GamepadKeys, AKeyHeldByManyIsLetGoByTheLast) {
    InputState in;
    GamepadKeys pads;
    in.NewFrame();
    in.KeyDown(Key::Left);                                // the keyboard
    pads.Button(1, PadButton::DPadLeft, true, in);        // pad 1's d-pad
    pads.Axis(1, PadAxis::LeftX, -0.9f, in);              // pad 1's stick
    pads.Button(2, PadButton::DPadLeft, true, in);        // pad 2
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    in.NewFrame();
    pads.Button(1, PadButton::DPadLeft, true, in);  // the same press again counts once
    pads.Button(1, PadButton::DPadLeft, false, in);
    in.KeyUp(Key::Left);
    pads.Axis(1, PadAxis::LeftX, 0.0f, in);
    EXPECT_TRUE(in.GetKey(Key::Left)) << "pad 2 still holds it";
    EXPECT_FALSE(in.GetKeyUp(Key::Left));
    // Pad 2 is unplugged while holding it: let go.
    pads.RemovePad(2, in);
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    EXPECT_EQ(pads.PadsHolding(), 0u);

    // Focus lost: InputState lets go of everything; the pads forget, so the
    // next press is a press again.
    in.NewFrame();
    pads.Button(1, PadButton::A, true, in);
    pads.Axis(1, PadAxis::LeftX, 0.9f, in);
    in.NewFrame();
    pads.Forget();
    in.FocusLost();
    EXPECT_TRUE(in.GetKeyUp(Key::Enter));
    EXPECT_TRUE(in.GetKeyUp(Key::Right));
    in.NewFrame();
    pads.Button(1, PadButton::A, false, in);  // its release after focus came back
    pads.Button(1, PadButton::A, true, in);
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
}

}  // namespace
}  // namespace qv
