#include "engine/render/window.h"

#include <SDL.h>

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
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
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
        FeedSdlEvent(input, event, Width(), Height());
    }
    return !input.QuitRequested();
}

}  // namespace qv
