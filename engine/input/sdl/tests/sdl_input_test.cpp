#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/sdl/sdl_input.h"

namespace qv {
namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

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
    EXPECT_TRUE(FeedSdlEvent(in, Finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f), 1280, 720));
    // The same press as SDL's made-up mouse and touch events: ignored.
    EXPECT_FALSE(FeedSdlEvent(in, MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 360, SDL_TOUCH_MOUSEID),
                              1280, 720));
    EXPECT_FALSE(FeedSdlEvent(in, Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), 1280, 720));
    ASSERT_EQ(in.Touches().size(), 1u);
    EXPECT_EQ(in.Touches()[0].id, 4);
    EXPECT_EQ(in.Touches()[0].position, (Vec2{320.0f, 360.0f}));
    in.NewFrame();
    FeedSdlEvent(in, Finger(SDL_FINGERUP, 4, 0.5f, 0.5f), 1280, 720);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.Touches()[0].position, (Vec2{640.0f, 360.0f}));

    // A real mouse click is the mouse touch.
    in.NewFrame();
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

}  // namespace
}  // namespace qv
