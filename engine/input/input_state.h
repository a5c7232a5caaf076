#pragma once
// The input of one frame: touches with phases (the left mouse button is one
// more touch), keys held and their press/release edges, typed text, mouse
// wheel, window size, quit requests. The platform layer (engine/input/sdl)
// feeds events in; tests feed them directly. No display is needed.
//
// The frame loop:
//   input.NewFrame();            // the previous frame's edges end here
//   feed this frame's events     // Window::PumpEvents
//   run the frame                // game code reads Touches(), GetKeyDown() ...
//
// Touch phases within a frame: Began (pressed during this frame), Moved
// (moved during it), Stationary (held, not moved), Ended (lifted during it),
// Canceled (taken away: focus lost, the platform cancelled it). Ended and
// Canceled touches are reported for that one frame and then dropped. Touches
// are listed in the order they went down.
//
// Every press is seen in at least one frame before its release: a release
// (or cancel) that arrives in the same frame as its press is held back and
// applied at the start of the next frame, and so is anything after it for
// the same touch or key. A tap shorter than a frame therefore reads as
// Began in one frame and Ended in the next; a key pressed and released in
// one frame reads as pressed (and held) in one frame and released in the
// next. Key auto-repeat makes no edges.
//
// A key can be held by several sources at once (the keyboard, a gamepad, a
// key script): it is pressed when the first of them takes it and released
// when the last lets go, so the keyboard's Left and a pad's d-pad Left held
// together release once, when both are up. Each source holds a key once.
//
// Positions are in screen pixels of the window, (0, 0) top-left, y down.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vec.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Who holds a key. A source that presses a key it already holds changes nothing.
enum class KeySource : uint8_t { Keyboard = 1, Gamepad = 2, Script = 4 };
enum class MouseButton { Left, Right, Middle };

struct Touch {
    int64_t id = 0;
    Vec2 position;
    Vec2 startPosition;
    // Movement since the end of the previous frame.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // The touch id of the left mouse button.
    static constexpr int64_t MouseTouchId = -1;

    // Ends the previous frame: drops the touches that ended or were
    // cancelled, makes the rest Stationary, clears key and button edges,
    // text, wheel and the resize flag, then applies the events held back.
    void NewFrame();

    // Touch events. A press on an id that is already down counts as a move;
    // a move, release or cancel of an unknown id is ignored.
    void FingerDown(int64_t id, Vec2 position);
    void FingerMove(int64_t id, Vec2 position);
    void FingerUp(int64_t id, Vec2 position);
    void FingerCancel(int64_t id);

    // Mouse events. The left button is also the touch MouseTouchId.
    void MouseButtonDown(MouseButton button, Vec2 position);
    void MouseButtonUp(MouseButton button, Vec2 position);
    void MouseMove(Vec2 position);
    void MouseWheel(Vec2 delta);

    // The keyboard's keys.
    void KeyDown(Key key, bool repeat = false) { KeyDown(key, KeySource::Keyboard, repeat); }
    void KeyUp(Key key) { KeyUp(key, KeySource::Keyboard); }
    // A key taken or let go by `source`.
    void KeyDown(Key key, KeySource source, bool repeat = false);
    void KeyUp(Key key, KeySource source);
    void TextInput(std::string_view utf8);
    void WindowResized(int width, int height);
    // Focus went elsewhere (another window, the window minimised, the app sent
    // to the background): every touch is cancelled, every key and button
    // released by every source, and FocusLostThisFrame() reads true until the
    // next frame begins.
    void FocusLost();
    void RequestQuit() { quit_ = true; }

    // Queries for the current frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int64_t id) const;
    bool GetKey(Key key) const { return Test(held_, key); }
    bool GetKeyDown(Key key) const { return Test(pressed_, key); }
    bool GetKeyUp(Key key) const { return Test(released_, key); }
    bool AnyKeyDown() const { return pressed_.any(); }
    bool GetMouseButton(MouseButton b) const { return buttonsHeld_.test(Index(b)); }
    bool GetMouseButtonDown(MouseButton b) const { return buttonsPressed_.test(Index(b)); }
    bool GetMouseButtonUp(MouseButton b) const { return buttonsReleased_.test(Index(b)); }
    Vec2 MousePosition() const { return mouse_; }
    Vec2 WheelDelta() const { return wheel_; }
    // Text typed during this frame (UTF-8).
    const std::string& Text() const { return text_; }
    bool Resized() const { return resized_; }
    int WindowWidth() const { return width_; }
    int WindowHeight() const { return height_; }
    bool QuitRequested() const { return quit_; }
    // Focus was lost during this frame (the shell pauses the game on it).
    bool FocusLostThisFrame() const { return focusLost_; }

private:
    enum class EventKind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, ButtonDown, ButtonUp };
    struct Held {
        EventKind kind;
        int64_t id;  // touch id, key or button index
        Vec2 position;
        KeySource source = KeySource::Keyboard;  // keys only
    };

    static size_t Index(MouseButton b) { return static_cast<size_t>(b); }
    static bool Test(const std::bitset<KeyCount>& bits, Key key) {
        const auto i = static_cast<size_t>(key);
        return i < KeyCount && bits.test(i);
    }
    enum class Family { Touch, Key, Button };
    static Family FamilyOf(EventKind kind);
    bool IsHeldBack(Family family, int64_t id) const;
    void HoldBack(EventKind kind, int64_t id, Vec2 position, KeySource source = KeySource::Keyboard);
    void Apply(const Held& e);
    Touch* FindMutable(int64_t id);

    std::vector<Touch> touches_;
    std::vector<Vec2> frameStart_;  // per touch: its position when the frame began
    std::vector<Held> heldBack_;
    std::bitset<KeyCount> held_, pressed_, released_;
    // Per key: the KeySource bits of whoever holds it (non-zero exactly when held_).
    std::array<uint8_t, KeyCount> holders_{};
    std::bitset<3> buttonsHeld_, buttonsPressed_, buttonsReleased_;
    Vec2 mouse_;
    Vec2 wheel_;
    std::string text_;
    bool resized_ = false;
    int width_ = 0;
    int height_ = 0;
    bool quit_ = false;
    bool focusLost_ = false;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace qv
