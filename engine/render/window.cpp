/*
 * Opens the desktop window through SDL and feeds its event queue into the frame's input. Create
 * takes one reference on SDL's video subsystem, which either passes to the returned Window or is
 * given back on failure; the destructor releases it last. Sizes are reported in drawable pixels
 * while SDL's text input rectangle is in window units, so that path converts between the two.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/input/sdl/sdl_gamepads.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/log/log.h"

namespace qv {

std::unique_ptr<Window> Window::Create(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("Window: the video system did not start: ", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (window == nullptr) {
        Log::Errorf("Window: cannot open a window: ", SDL_GetError());
        // SDL counts subsystem starts, so the failed open gives back the one taken above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<Window>(new Window(window, std::make_unique<SdlGamepads>()));
}

Window::Window(SDL_Window* window, std::unique_ptr<SdlGamepads> gamepads)
    : window_(window), gamepads_(std::move(gamepads)) {}

Window::~Window() {
    // Members are destroyed after this body, so without the reset the gamepads would outlive the
    // window and the video reference.
    gamepads_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

int Window::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

Rect Window::SafeArea() const { return {0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height())}; }

// The desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test covers the mode
// SetFullscreen uses.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warningf("Window: fullscreen switch refused: ", SDL_GetError());
    }
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::PumpEvents(InputState& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // An event the gamepads do not take goes on to the general feed. The size is read again
        // for each event, so a resize midway through the queue counts for the events after it.
        if (!gamepads_->Feed(input, event)) FeedSdlEvent(input, event, Width(), Height());
    }
    return !input.QuitRequested();
}

size_t Window::Gamepads() const { return gamepads_->OpenPads(); }

void Window::StartTextInput(const Rect& screen) {
    // The rectangle is in drawable pixels; SDL places candidates in window units.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Window units per pixel: a window 1280 units wide with 2560 pixels gives 0.5, so x = 200
    // becomes 100. A zero pixel size falls back to 1 instead of dividing by zero.
    const float sx = Width() > 0 ? static_cast<float>(w) / static_cast<float>(Width()) : 1.0f;
    const float sy = Height() > 0 ? static_cast<float>(h) / static_cast<float>(Height()) : 1.0f;
    SDL_Rect rect{static_cast<int>(screen.x * sx), static_cast<int>(screen.y * sy),
                  static_cast<int>(screen.width * sx), static_cast<int>(screen.height * sy)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void Window::StopTextInput() { SDL_StopTextInput(); }

bool Window::TextInputActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

std::string Window::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    // SDL hands over ownership of the buffer, so the text is copied out before it is freed.
    std::string out = text;
    SDL_free(text);
    return out;
}

bool Window::SetClipboardText(std::string_view utf8) {
    // A string_view need not end in a zero byte, which SDL requires; the copy adds one.
    const std::string text(utf8);
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warningf("Window: cannot set the clipboard: ", SDL_GetError());
        return false;
    }
    return true;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

float Window::DisplayDpi() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    float diagonal = 0.0f;
    // The negated comparison also turns a NaN density into 0.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.0f)) return 0.0f;
    return diagonal;
}

}  // namespace qv
