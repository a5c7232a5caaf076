/*
 * Translates SDL events into calls on InputState, returning true for those it consumed.
 * FeedSdlEvent picks the call by event type, and the helpers convert ids, positions, buttons and
 * key codes on the way. It keeps no state of its own: frame edges and held-back events are
 * InputState's work. SDL can report one touch or click as both a finger and a mouse event, so the
 * synthesized copies are turned away.
 */
#include "engine/input/sdl/sdl_input.h"

#include <SDL_touch.h>

#include <cstdint>
#include <limits>

namespace qv {

namespace {

// A finger numbered -1 would otherwise share a touch with the left mouse button, and lifting one
// would end the other. It becomes the lowest int64_t; other ids pass unchanged.
int64_t TouchId(SDL_FingerID finger) {
    // Keep finger ids apart from the mouse's touch id.
    return finger == InputState::MouseTouchId ? std::numeric_limits<int64_t>::min() : static_cast<int64_t>(finger);
}

// SDL gives finger positions as fractions of the window, while InputState wants pixels: x 0.5 in a
// window 1280 wide becomes 640. Width and height must therefore be in the same units as the mouse
// positions.
Vec2 FingerPosition(const SDL_TouchFingerEvent& e, int width, int height) {
    return {e.x * static_cast<float>(width), e.y * static_cast<float>(height)};
}

Vec2 Pixel(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

bool Button(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}

}  // namespace

// Letters, digits and F-keys are mapped by offset, which needs each run to be unbroken and in the
// same order in both enums. SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2, which is Key::C.
// Inserting a key inside one of these runs in Key would shift the ones after it.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        // InputState ignores Unknown, so unmapped keys need no check by the caller.
        default: return Key::Unknown;
    }
}

bool FeedSdlEvent(InputState& input, const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // This is a finger event SDL made from the mouse. The left button already creates its
            // own touch in InputState, so taking this as well would give two touches for one
            // click.
            if (f.touchId == SDL_MOUSE_TOUCHID) return false;
            const int64_t id = TouchId(f.fingerId);
            const Vec2 p = FingerPosition(f, windowWidth, windowHeight);
            if (event.type == SDL_FINGERDOWN) {
                input.FingerDown(id, p);
            } else if (event.type == SDL_FINGERMOTION) {
                input.FingerMove(id, p);
            } else {
                input.FingerUp(id, p);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The reverse case: a mouse event made from a finger, which already arrived as a
            // finger event. The same test guards motion and wheel.
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            MouseButton b{};
            // Extra mouse buttons have no counterpart in MouseButton and are reported as not
            // handled.
            if (!Button(event.button.button, b)) return false;
            const Vec2 p = Pixel(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.MouseButtonDown(b, p);
            } else {
                input.MouseButtonUp(b, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.MouseMove(Pixel(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // The precise fields keep fractions of a notch, which the whole-number wheel fields
            // would lose on smooth-scrolling devices.
            input.MouseWheel({event.wheel.preciseX, event.wheel.preciseY});
            return true;
        case SDL_KEYDOWN:
            // The bool argument selects the keyboard overload. Auto-repeat and unmapped keys
            // change nothing in InputState, yet the event still counts as handled.
            input.KeyDown(KeyFromSdl(event.key.keysym.sym), event.key.repeat != 0);
            return true;
        case SDL_KEYUP:
            input.KeyUp(KeyFromSdl(event.key.keysym.sym));
            return true;
        case SDL_TEXTINPUT:
            input.TextInput(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input.WindowResized(event.window.data1, event.window.data2);
                return true;
            }
            // Minimizing can bring both of these events. A second FocusLost is harmless, since
            // touches already cancelled and keys already released are skipped.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input.FocusLost();
                return true;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background is treated like losing focus, so nothing stays held while
            // the app is away.
            input.FocusLost();
            return true;
        case SDL_QUIT:
            input.RequestQuit();
            return true;
        default:
            return false;
    }
}

}  // namespace qv
