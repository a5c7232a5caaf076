#pragma once
// What the game program needs of the device it runs on: a drawing target, the
// sound, the events of each frame (gamepads as keys), fullscreen, the
// display's refresh rate, density and safe area, text input and the
// clipboard, a browser for web addresses and a clock to pace frames by. The
// play shell and the frame loop see only this; the platform glue
// (sdl_game_platform.cpp on the desktop) opens it, so another device swaps
// that file and keeps the rest of the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/content_folders.h"
#include "engine/sprite/rect.h"
#include "fx/audio_mixer.h"

namespace qv {

class InputState;
class Renderer;

// The device's sound: the cue service's mixer, the music loop and the clock
// of delayed cues.
class IGameSound : public IAudioMixer {
public:
    // Starts the music loop when there is music.
    virtual void StartMusic() = 0;
    // Runs the clock of delayed cues; once per frame with real time.
    virtual void Update(double realSeconds) = 0;
};

// The window as the player left it: its size in window units (what opening
// it again asks for) and whether it is fullscreen.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

class IGamePlatform {
public:
    virtual ~IGamePlatform() = default;

    // Where frames are drawn and presented (a window, or an image when no
    // display is there).
    virtual Renderer& Target() = 0;
    // Null when muted or when no audio device opened.
    virtual IGameSound* Sound() = 0;
    // Moves the events pending since the last frame (keys, gamepads,
    // touches, the window's size, focus and closing) into `input`; call
    // input.NewFrame() first. False once quitting has been asked for.
    virtual bool PumpEvents(InputState& input) = 0;
    // Fullscreen at the display's resolution, or back to the window.
    virtual void ToggleFullscreen() = 0;
    // The display's refresh rate in Hz; 0 when it cannot be read. Frames are
    // paced to TargetFrameRate of it (game/frame_rate.h).
    virtual int RefreshRate() const = 0;
    // The display's density in dots per inch; 0 when unknown.
    virtual float DisplayDpi() const { return 0.0f; }
    // The part of the drawing target clear of notches and rounded corners, in
    // pixels (top-left origin); a desktop window is safe everywhere.
    virtual Rect SafeArea() const = 0;
    // Real seconds since some fixed moment; never goes back.
    virtual double Now() const = 0;
    // Sleeps about `seconds` (whole milliseconds).
    virtual void Wait(double seconds) = 0;
    // The window's placement now; none when there is no window (an image).
    virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }

    // Typed text on (into InputState::Text), the input method's candidates
    // placed by `screenRect` (the field, in pixels of the target); off again.
    // A device without text input does nothing.
    virtual void StartTextInput(const Rect& screenRect) { static_cast<void>(screenRect); }
    virtual void StopTextInput() {}
    // The clipboard's text (UTF-8; empty when it holds none or there is no
    // clipboard) and setting it (false when it cannot be set).
    virtual std::string GetClipboardText() const { return {}; }
    virtual bool SetClipboardText(std::string_view utf8) {
        static_cast<void>(utf8);
        return false;
    }

    // Shows a web page in the device's browser. Only http and https
    // addresses are opened (IsWebUrl, game/web_url.h); anything else is
    // refused and logged. False when refused or no browser could be started.
    bool OpenUrl(std::string_view url);

protected:
    // Starts the browser on an address OpenUrl accepted. A device without
    // one returns false.
    virtual bool ShowUrl(std::string_view url);
};

struct GamePlatformOptions {
    std::string title = "Quorvel";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // No sound device is opened.
    bool mute = false;
    // Draws into an image of the window's size when no window opens (a
    // screenshot run on a machine with no display).
    bool offscreenWhenNoWindow = false;
    // The generated content: Sounds/ and Music/.
    std::filesystem::path generatedDir = DefaultContentFolder(ContentKind::Generated);
    // SDL's accelerated renderer when the device has one (the software one
    // otherwise): what a played window uses. Off: the software renderer,
    // whose images compare alike on every machine (screenshots, tests).
    bool accelerated = false;
};

// Opens the window, its renderer and the sound device. Null, with the reason
// in `error`, when nothing can be drawn into. Defined by the platform glue.
std::unique_ptr<IGamePlatform> OpenGamePlatform(const GamePlatformOptions& options, std::string& error);

}  // namespace qv
