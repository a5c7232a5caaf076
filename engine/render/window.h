#pragma once
// The game window: resizable (1280 × 720 by default), with a fullscreen
// toggle, and the event pump that feeds the frame's input. Starting the
// first window starts SDL's video; with SDL_VIDEODRIVER=offscreen or dummy a
// window exists without any display.
//
// The window also opens the game controllers (SdlGamepads: plugged in and
// out while it lives, read as keys by PumpEvents) and speaks for the
// desktop's text input, clipboard and display.
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_state.h"
#include "engine/sprite/rect.h"

struct SDL_Window;

namespace qv {

class SdlGamepads;

class Window {
public:
    struct Options {
        std::string title = "Quorvel";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool fullscreen = false;
    };

    // Null (and logged) when the video system or the window cannot start.
    static std::unique_ptr<Window> Create(const Options& options);
    static std::unique_ptr<Window> Create() { return Create(Options{}); }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    uint32_t Id() const;

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // The part of the window clear of notches and rounded corners, in window
    // pixels (top-left origin). A desktop window is safe everywhere.
    Rect SafeArea() const;

    bool IsFullscreen() const;
    // Fullscreen at the desktop's resolution, or back to the window.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    void SetTitle(const std::string& title);

    // Moves every pending event into `input` (call input.NewFrame() first),
    // game controllers' included. Returns false once quitting has been requested.
    bool PumpEvents(InputState& input);
    // Game controllers open now.
    size_t Gamepads() const;

    // Typed text (SDL_TEXTINPUT, into InputState::Text) on, with the input
    // method's candidates placed by `screen`, a field's rectangle in drawable
    // pixels (top-left origin); off again. SDL starts with text input on.
    void StartTextInput(const Rect& screen);
    void StopTextInput();
    bool TextInputActive() const;
    // The desktop's clipboard as UTF-8: empty when it holds no text.
    std::string ClipboardText() const;
    bool SetClipboardText(std::string_view utf8);

    // The refresh rate of the window's display in Hz; 0 when it cannot be read.
    int RefreshRate() const;
    // The window's display's diagonal density in dots per inch; 0 when unknown.
    float DisplayDpi() const;

private:
    Window(SDL_Window* window, std::unique_ptr<SdlGamepads> gamepads);
    SDL_Window* window_;
    std::unique_ptr<SdlGamepads> gamepads_;
};

}  // namespace qv
