/*
 * Builds SDL events by hand, with no window or device, feeds them to FeedSdlEvent and
 * SdlGamepads::Feed, and reads the outcome from an InputState. Small helpers zero an SDL_Event and
 * fill in the fields a test needs. NewFrame is called before feeding, because presses and releases
 * are read as edges of the current frame. The last test chains both feeders: the pads see an event
 * first, and what they turn down goes to FeedSdlEvent.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/sdl/sdl_gamepads.h"
#include "engine/input/sdl/sdl_input.h"

namespace qv {
namespace {

// x and y are fractions of the window, as SDL reports fingers. The default device stands for a
// real touch screen; SDL_MOUSE_TOUCHID in its place marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// x and y are window pixels, unlike a finger's. The default which is a real mouse;
// SDL_TOUCH_MOUSEID marks a click made up from a touch.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInput, FingersAreScaledToTheWindowAndMadeUpEventsSkipped) {
    InputState in;
    in.NewFrame();
    // 0.25 * 1280 = 320 and 0.5 * 720 = 360, the same point that the made-up mouse press below
    // carries.
    EXPECT_TRUE(FeedSdlEvent(in, Finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f), 1280, 720));
    // The same press as SDL's made-up mouse and touch events: ignored.
    EXPECT_FALSE(FeedSdlEvent(in, MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 360, SDL_TOUCH_MOUSEID),
                              1280, 720));
    EXPECT_FALSE(FeedSdlEvent(in, Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), 1280, 720));
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].id, 4);
    EXPECT_EQ(in.Touches()[0].position, (Vec2{320.0f, 360.0f}));
    in.NewFrame();
    // The lift has its own position, 0.5 * 1280 = 640, which must replace the one from the press.
    // It needs the NewFrame before it: a release in the press frame would be held back a frame.
    FeedSdlEvent(in, Finger(SDL_FINGERUP, 4, 0.5f, 0.5f), 1280, 720);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.Touches()[0].position, (Vec2{640.0f, 360.0f}));

    // A real mouse click is the mouse touch.
    in.NewFrame();
    // Mouse positions are already pixels, so 10, 20 must come through without scaling.
    FeedSdlEvent(in, MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), 1280, 720);
    ASSERT_NE(in.FindTouch(InputState::MouseTouchId), nullptr);
    EXPECT_EQ(in.FindTouch(InputState::MouseTouchId)->position, (Vec2{10.0f, 20.0f}));
}

TEST(SdlInput, KeysTextWindowAndQuit) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    for (const Case c : {Case{SDLK_LEFT, Key::Left}, Case{SDLK_RIGHT, Key::Right}, Case{SDLK_ESCAPE, Key::Escape},
                         Case{SDLK_RETURN, Key::Enter}, Case{SDLK_KP_ENTER, Key::Enter}, Case{SDLK_SPACE, Key::Space},
                         Case{SDLK_F11, Key::F11}, Case{SDLK_z, Key::Z}, Case{SDLK_7, Key::Digit7},
                         Case{SDLK_AC_BACK, Key::Back}, Case{SDLK_CAPSLOCK, Key::Unknown}}) {
        EXPECT_EQ(KeyFromSdl(c.code), c.key) << c.code;
    }

    InputState in;
    in.NewFrame();
    FeedSdlEvent(in, KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), 0, 0);
    EXPECT_TRUE(in.GetKeyDown(Key::Right));
    in.NewFrame();
    // An auto-repeat is not a new press. The key stays held, so the key-up that follows in the
    // same frame still gives a release edge.
    FeedSdlEvent(in, KeyEvent(SDL_KEYDOWN, SDLK_RIGHT, true), 0, 0);
    EXPECT_FALSE(in.GetKeyDown(Key::Right));
    FeedSdlEvent(in, KeyEvent(SDL_KEYUP, SDLK_RIGHT), 0, 0);
    EXPECT_TRUE(in.GetKeyUp(Key::Right));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "q");
    FeedSdlEvent(in, text, 0, 0);
    EXPECT_EQ(in.Text(), "q");

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The new size is taken from data1 and data2, not from the 0, 0 arguments.
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    EXPECT_TRUE(FeedSdlEvent(in, resize, 0, 0));
    EXPECT_TRUE(in.Resized());
    EXPECT_EQ(in.WindowWidth(), 1024);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    FeedSdlEvent(in, quit, 0, 0);
    EXPECT_TRUE(in.QuitRequested());
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInput, LosingFocusOrBeingMinimisedOrSentBackLetsGoOfEverything) {
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    for (const SDL_Event& lost :
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED), background}) {
        // A fresh InputState for each event keeps the cases apart. The key goes down a frame
        // earlier, so it is a held key that the loss must release.
        InputState in;
        in.NewFrame();
        FeedSdlEvent(in, KeyEvent(SDL_KEYDOWN, SDLK_LEFT), 0, 0);
        in.NewFrame();
        EXPECT_TRUE(FeedSdlEvent(in, lost, 0, 0));
        EXPECT_TRUE(in.FocusLostThisFrame());
        EXPECT_TRUE(in.GetKeyUp(Key::Left));
    }
    InputState in;
    in.NewFrame();
    EXPECT_FALSE(FeedSdlEvent(in, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 0, 0));
    EXPECT_FALSE(in.FocusLostThisFrame());
}

SDL_Event PadButtonEvent(Uint32 type, SDL_JoystickID pad, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// value is in SDL's raw range, -32768 to 32767; negative is left or up.
SDL_Event PadAxisEvent(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Controller events as SDL sends them; no device needs to be there.
TEST(SdlGamepads, ControllerEventsAreKeys) {
    struct Case {
        Uint8 button;
        Key key;
    };
    // One SdlGamepads serves all the cases, so each must release its button before the next
    // begins; a button left down would still count as held in pads while the InputState is new.
    SdlGamepads pads;
    for (const Case c : {Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                         Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                         Case{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up}, Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                         Case{SDL_CONTROLLER_BUTTON_A, Key::Enter}, Case{SDL_CONTROLLER_BUTTON_B, Key::Escape},
                         Case{SDL_CONTROLLER_BUTTON_START, Key::Escape}}) {
        InputState in;
        in.NewFrame();
        EXPECT_TRUE(pads.Feed(in, PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 3, c.button)));
        EXPECT_TRUE(in.GetKeyDown(c.key)) << KeyName(c.key);
        in.NewFrame();
        pads.Feed(in, PadButtonEvent(SDL_CONTROLLERBUTTONUP, 3, c.button));
        EXPECT_TRUE(in.GetKeyUp(c.key)) << KeyName(c.key);
    }
    // Buttons the game does not name, and the right stick, press nothing.
    InputState in;
    in.NewFrame();
    // True means the event was a controller's, even when it presses no key.
    EXPECT_TRUE(pads.Feed(in, PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_X)));
    EXPECT_TRUE(pads.Feed(in, PadAxisEvent(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767)));
    EXPECT_FALSE(in.AnyKeyDown());
    EXPECT_FALSE(pads.Feed(in, KeyEvent(SDL_KEYDOWN, SDLK_LEFT))) << "the keyboard is FeedSdlEvent's";

    // The left stick: full left, then resting just inside the press line, then the dead zone.
    pads.Feed(in, PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    in.NewFrame();
    // -13000 is about -0.4 of full travel: too little to take the key, but enough to keep it once
    // taken. -5000, about -0.15, lets go.
    pads.Feed(in, PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, -13000));
    EXPECT_TRUE(in.GetKey(Key::Left));
    pads.Feed(in, PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, -5000));
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    pads.Feed(in, PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, 30000));
    EXPECT_TRUE(in.GetKey(Key::Down));

    // Unplugged while holding Down: let go.
    in.NewFrame();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Removal names the pad by the instance id that its events carried, here 3. Adding, below,
    // uses a device index instead.
    removed.cdevice.which = 3;
    EXPECT_TRUE(pads.Feed(in, removed));
    EXPECT_TRUE(in.GetKeyUp(Key::Down));
    EXPECT_EQ(pads.OpenPads(), 0u);

    // A pad that cannot be opened (no such device) is logged and skipped.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 99;
    EXPECT_TRUE(pads.Feed(in, added));
    EXPECT_EQ(pads.OpenPads(), 0u);
}

// Sint16 reaches one step further on the negative side, yet both ends must give full travel;
// dividing by 32768 throughout would leave the positive end at about 0.99997.
TEST(SdlGamepads, AxisValuesSpanMinusOneToOne) {
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(0), 0.0f);
}

// A pad and the keyboard on the same key, as the window's pump feeds them.
TEST(SdlGamepads, PadAndKeyboardHoldingOneKeyReleaseWhenBothAreUp) {
    SdlGamepads pads;
    InputState in;
    const auto feed = [&](const SDL_Event& e) {
        // The pads come first, and only events they turn down go on, so a controller event is not
        // fed twice.
        if (!pads.Feed(in, e)) FeedSdlEvent(in, e, 0, 0);
    };
    in.NewFrame();
    feed(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    in.NewFrame();
    feed(KeyEvent(SDL_KEYUP, SDLK_RIGHT));
    // The keyboard's release is no edge yet, as the pad still holds the key; the pad's release,
    // later in the same frame, is the last one and gives it.
    EXPECT_TRUE(in.GetKey(Key::Right));
    EXPECT_FALSE(in.GetKeyUp(Key::Right));
    feed(PadButtonEvent(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_TRUE(in.GetKeyUp(Key::Right));

    // Focus lost while the pad holds Right: released, and the pad's later
    // release and new press read as a new press.
    in.NewFrame();
    feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    in.NewFrame();
    feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(in.GetKeyUp(Key::Right));
    in.NewFrame();
    // This release comes after the key was already let go, and must not disturb the press that
    // follows in the same frame.
    feed(PadButtonEvent(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    feed(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    EXPECT_TRUE(in.GetKeyDown(Key::Right));
}

}  // namespace
}  // namespace qv
