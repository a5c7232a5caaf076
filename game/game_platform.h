#pragma once
// What the game program needs of the device it runs on: a drawing target, the
// sound, the events of each frame, fullscreen, the display's refresh rate and
// a clock to pace frames by. The play shell and the frame loop see only this;
// the platform glue (sdl_game_platform.cpp on the desktop) opens it, so
// another device swaps that file and keeps the rest of the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/content_folders.h"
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
    // Moves the events pending since the last frame (keys, touches, the
    // window's size and closing) into `input`; call input.NewFrame() first.
    // False once quitting has been asked for.
    virtual bool PumpEvents(InputState& input) = 0;
    // Fullscreen at the display's resolution, or back to the window.
    virtual void ToggleFullscreen() = 0;
    // The display's refresh rate in frames per second (60 when unknown).
    virtual int RefreshRate() const = 0;
    // Real seconds since some fixed moment; never goes back.
    virtual double Now() const = 0;
    // Sleeps about `seconds` (whole milliseconds).
    virtual void Wait(double seconds) = 0;
    // The window's placement now; none when there is no window (an image).
    virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }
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
    // otherwise). Off: the software renderer, whose images compare alike on
    // every machine (screenshots, tests).
    bool accelerated = false;
};

// Opens the window, its renderer and the sound device. Null, with the reason
// in `error`, when nothing can be drawn into. Defined by the platform glue.
std::unique_ptr<IGamePlatform> OpenGamePlatform(const GamePlatformOptions& options, std::string& error);

}  // namespace qv
