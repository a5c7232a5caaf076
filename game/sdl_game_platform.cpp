// The desktop's platform glue: an SDL window (with the generated icon) drawn
// by the accelerated renderer when asked for and there is one, else by the
// software one (or an offscreen image when no window opens and that is
// allowed), the SDL_mixer cue mixer, SDL's event pump (game controllers
// included), text input and clipboard, the desktop's browser and SDL's
// high-resolution clock.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_version.h>

#include <string>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/detached_process.h"
#include "game/game_platform.h"
#include "game/sdl_cue_mixer.h"

namespace qv {

namespace {

class SdlGamePlatform : public IGamePlatform {
public:
    // The window may be null, which means drawing offscreen, but the renderer must not be:
    // Target() and SafeArea() dereference it unchecked. The counter's frequency is fixed while the
    // system runs, so it is read once.
    SdlGamePlatform(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
        : window_(std::move(window)),
          renderer_(std::move(renderer)),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

    // Open logs a missing device itself and still returns a mixer, so the warning here covers only
    // the null result.
    void OpenSound(const std::filesystem::path& generatedDir) {
        mixer_ = SdlCueMixer::Open(generatedDir);
        if (mixer_ == nullptr) Log::Warning("audio: no sound device (another mixer is open); playing silent");
    }

    Renderer& Target() override { return *renderer_; }
    // A mixer without a device stays owned but is reported as null, so callers need only one test
    // for silence.
    IGameSound* Sound() override { return mixer_ != nullptr && mixer_->Available() ? mixer_.get() : nullptr; }
    // Without a window no events are read, the input is left as it was and the answer is true.
    bool PumpEvents(InputState& input) override { return window_ == nullptr || window_->PumpEvents(input); }
    void ToggleFullscreen() override {
        if (window_ != nullptr) window_->ToggleFullscreen();
    }
    int RefreshRate() const override { return window_ != nullptr ? window_->RefreshRate() : 0; }
    float DisplayDpi() const override { return window_ != nullptr ? window_->DisplayDpi() : 0.0f; }
    Rect SafeArea() const override {
        if (window_ != nullptr) return window_->SafeArea();
        return {0.0f, 0.0f, static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())};
    }
    // Ticks divided by ticks per second give seconds: 5,000,000 ticks at 10,000,000 per second are
    // 0.5. The starting point is arbitrary, so only differences between two calls mean anything.
    double Now() const override { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }
    void Wait(double seconds) override {
        // The fraction of a millisecond is dropped, so 0.0169 s asks for 16 ms. The test keeps
        // negative times out, as converting one to an unsigned integer is undefined.
        if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
    std::optional<WindowPlacement> Placement() const override {
        if (window_ == nullptr) return std::nullopt;
        WindowPlacement placement;
        SDL_GetWindowSize(window_->Handle(), &placement.width, &placement.height);
        placement.fullscreen = window_->IsFullscreen();
        return placement;
    }

    void StartTextInput(const Rect& screenRect) override {
        if (window_ != nullptr) window_->StartTextInput(screenRect);
    }
    void StopTextInput() override {
        if (window_ != nullptr) window_->StopTextInput();
    }
    std::string GetClipboardText() const override { return window_ != nullptr ? window_->ClipboardText() : ""; }
    bool SetClipboardText(std::string_view utf8) override {
        return window_ != nullptr && window_->SetClipboardText(utf8);
    }

protected:
    bool ShowUrl(std::string_view url) override {
        // A string_view need not end in a null character, which the C call below relies on.
        const std::string address(url);
#if SDL_VERSION_ATLEAST(2, 0, 14)
        // SDL_OpenURL arrived in SDL 2.0.14 and returns 0 on success; builds against older headers
        // start xdg-open instead.
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        Log::Warningf("url: cannot open ", address, ": ", SDL_GetError());
        return false;
#else
        std::string error;
        // The address is passed as one argument with no shell in between, so characters such as &
        // and ; reach the program unchanged.
        if (StartDetached({"xdg-open", address}, error)) return true;
        Log::Warningf("url: cannot open ", address, ": ", error);
        return false;
#endif
    }

private:
    // Destroyed in reverse: the mixer, then the renderer, then its window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    // Null when the game is muted or another mixer was already open.
    std::unique_ptr<SdlCueMixer> mixer_;
    double frequency_;
};

// The window's icon: the generated one, when it is there.
void SetIcon(Window& window, const std::filesystem::path& generatedDir) {
    const std::filesystem::path file = generatedDir / "Atlas" / "Icon.png";
    // The icon is optional: a file that is absent or cannot be decoded gives null, and the window
    // keeps its default icon.
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (icon == nullptr) {
        Log::Infof("quorvel: no window icon (", file.string(), ")");
        return;
    }
    SDL_SetWindowIcon(window.Handle(), icon);
    // SDL makes its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<IGamePlatform> OpenGamePlatform(const GamePlatformOptions& options, std::string& error) {
    Window::Options windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    std::unique_ptr<Window> window = Window::Create(windowOptions);
    std::unique_ptr<Renderer> renderer;
    if (window != nullptr) {
        SetIcon(*window, options.generatedDir);
        renderer = Renderer::ForWindow(*window, options.accelerated ? Renderer::Drawing::AcceleratedWhereAvailable
                                                                    : Renderer::Drawing::Software);
    }
    // Reached when no window opened, and also when one opened but got no renderer. Dropping the
    // window in the second case matters, because the platform takes a null window as the sign that
    // it draws offscreen.
    if (renderer == nullptr && options.offscreenWhenNoWindow) {
        window.reset();
        Log::Info("quorvel: no window; drawing offscreen");
        renderer = Renderer::Offscreen(options.width, options.height);
    }
    if (renderer != nullptr && window != nullptr) {
        Log::Infof("quorvel: drawing with the ", renderer->Accelerated() ? "accelerated" : "software", " renderer");
    }
    if (renderer == nullptr) {
        error = "cannot open a window (no display? set DISPLAY or run it under xvfb-run)";
        return nullptr;
    }
    auto platform = std::make_unique<SdlGamePlatform>(std::move(window), std::move(renderer));
    // Sound comes last and cannot make opening fail. When muted, no device is opened and Sound()
    // returns null.
    if (!options.mute) platform->OpenSound(options.generatedDir);
    return platform;
}

}  // namespace qv
