#pragma once
// The game window: resizable (1280 × 720 by default), with a fullscreen
// toggle, and the event pump that feeds the frame's input. Starting the
// first window starts SDL's video; with SDL_VIDEODRIVER=offscreen or dummy a
// window exists without any display.
#include <memory>
#include <string>

#include "engine/input/input_state.h"
#include "engine/sprite/rect.h"

struct SDL_Window;

namespace qv {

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

    // Moves every pending event into `input` (call input.NewFrame() first).
    // Returns false once quitting has been requested.
    bool PumpEvents(InputState& input);

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
};

}  // namespace qv
