#include "game/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/play_shell.h"
#include "game/sdl_cue_mixer.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/map_document_error.h"
#include "mapdata/tiled.h"
#include "play/input_script.h"

namespace qv {

namespace {

constexpr double FixedFrame = 0.02;
// Longer frames (a stall, a dragged window) count as this much, so that the
// play does not leap.
constexpr double MaxFrame = 0.1;

bool ParseInt(const std::string& text, int low, int high, int& out) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used != text.size() || v < low || v > high) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

std::string TitleOf(const std::filesystem::path& map) { return map.stem().string(); }

// The refresh rate of the window's display; 60 when unknown.
int RefreshRate(const Window* window) {
    SDL_DisplayMode mode{};
    if (window != nullptr && SDL_GetWindowDisplayMode(window->Handle(), &mode) == 0 && mode.refresh_rate > 0)
        return std::clamp(mode.refresh_rate, 30, 240);
    return 60;
}

// Binds the preference store to the player's folder for one run; whatever is
// still unsaved when the run ends (however it ends) is saved then.
class PrefsBinding {
public:
    explicit PrefsBinding(const std::filesystem::path& folder) : bound_(!folder.empty()) {
        if (bound_) Prefs::Open(folder);
    }
    ~PrefsBinding() {
        if (bound_) Prefs::Default().Save();
    }
    PrefsBinding(const PrefsBinding&) = delete;
    PrefsBinding& operator=(const PrefsBinding&) = delete;

private:
    bool bound_;
};

}  // namespace

std::filesystem::path SampleLevel(const GameOptions& options) {
    return options.assetsDir / "Levels" / "Sample.json";
}

bool ParseGameArguments(const std::vector<std::string>& args, GameOptions& o, std::string& error) {
    if (args.empty()) return true;
    size_t i = 0;
    if (args[0] == "play") {
        if (args.size() < 2 || args[1].starts_with("--")) {
            error = "play needs a map document: quorvel play MAP.json";
            return false;
        }
        o.mapPath = args[1];
        i = 2;
    } else if (!args[0].starts_with("--")) {
        error = "unknown command '" + args[0] + "'";
        return false;
    }
    bool afterGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--screenshot" && hasValue) {
            o.screenshot = args[++i];
        } else if (a == "--after" && hasValue) {
            if (!ParseInt(args[++i], 1, 1'000'000, o.after)) {
                error = "--after takes a frame count 1..1000000";
                return false;
            }
            afterGiven = true;
        } else if (a == "--keys" && hasValue) {
            o.keys = args[++i];
        } else if (a == "--size" && hasValue) {
            const std::string& v = args[++i];
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, o.width) ||
                !ParseInt(v.substr(x + 1), 64, 8192, o.height)) {
                error = "--size takes WIDTHxHEIGHT, each 64..8192";
                return false;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    if (afterGiven && o.screenshot.empty()) {
        error = "--after goes with --screenshot FILE";
        return false;
    }
    try {
        InputScript::Parse(o.keys);
    } catch (const std::invalid_argument& e) {
        error = std::string("--keys: ") + e.what();
        return false;
    }
    return true;
}

int RunGame(const GameOptions& o) {
    const std::filesystem::path mapPath = o.mapPath.empty() ? SampleLevel(o) : o.mapPath;
    std::string text;
    if (!ReadText(mapPath, text)) {
        std::fprintf(stderr, "quorvel: cannot read %s\n", mapPath.string().c_str());
        return 2;
    }
    Tiled document;
    try {
        document = Tiled::Read(text);
        LevelLoader::CheckFitsGameMap(document);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel: %s: %s\n", mapPath.string().c_str(), e.what());
        return 2;
    }
    // Before the play session: its sound settings are read from the store.
    const PrefsBinding prefs(o.dataDir);
    const InputScript script = InputScript::Parse(o.keys);
    const bool shooting = !o.screenshot.empty();
    // A scripted run replays like the CLI's simulate: no start overlay, fixed
    // frames of one physics step, the script's steps counted from play start.
    const bool scripted = !o.keys.empty();
    const bool fixedFrames = shooting || scripted;

    Window::Options windowOptions;
    windowOptions.title = "Quorvel \xE2\x80\x94 " + TitleOf(mapPath);
    windowOptions.width = o.width;
    windowOptions.height = o.height;
    windowOptions.fullscreen = o.fullscreen;
    std::unique_ptr<Window> window = Window::Create(windowOptions);
    std::unique_ptr<Renderer> renderer;
    if (window != nullptr) renderer = Renderer::ForWindow(*window);
    if (renderer == nullptr && shooting) {
        // No display: a screenshot needs no window.
        window.reset();
        Log::Info("quorvel: no window; drawing offscreen");
        renderer = Renderer::Offscreen(o.width, o.height);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr,
                     "quorvel: cannot open a window (no display? set DISPLAY or run it under xvfb-run)\n");
        return 1;
    }

    std::unique_ptr<SdlCueMixer> mixer;
    if (!o.mute) mixer = SdlCueMixer::Open(o.generatedDir);

    InputState input;
    PlayShellOptions shellOptions;
    shellOptions.assetsDir = o.assetsDir;
    shellOptions.generatedDir = o.generatedDir;
    shellOptions.mixer = mixer != nullptr && mixer->Available() ? mixer.get() : nullptr;
    shellOptions.title = TitleOf(mapPath);
    PlayShell shell(*renderer, input, shellOptions);
    if (!shell.Ok()) {
        std::fprintf(stderr, "quorvel: %s\n", shell.Error().c_str());
        return 1;
    }
    if (!shell.Load(document)) Log::Info("quorvel: the map has no tiles to play");
    if (scripted) shell.DismissOverlay();
    if (mixer != nullptr && !shooting) mixer->StartMusic();

    const double frameBudget = fixedFrames ? FixedFrame : 1.0 / RefreshRate(window.get());
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    int frame = 0;
    bool running = true;
    while (running) {
        input.NewFrame();
        if (window != nullptr) running = window->PumpEvents(input);
        for (const KeyEvent& e : script.At(frame)) {
            const Key key = e.direction < 0 ? Key::Left : Key::Right;
            if (e.pressed) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
        }
        if (input.GetKeyDown(Key::Escape) || input.QuitRequested()) running = false;
        if (window != nullptr && input.GetKeyDown(Key::F11)) window->ToggleFullscreen();

        double seconds = FixedFrame;
        const uint64_t now = SDL_GetPerformanceCounter();
        if (!fixedFrames) {
            seconds = std::min(MaxFrame, static_cast<double>(now - last) / static_cast<double>(frequency));
        }
        last = now;
        shell.Frame(seconds);
        if (mixer != nullptr) mixer->Update(seconds);
        shell.Draw();
        ++frame;
        if (shooting && frame >= o.after) {
            const bool saved = renderer->Screenshot(o.screenshot);
            renderer->Present();
            if (!saved) {
                std::fprintf(stderr, "quorvel: cannot write %s\n", o.screenshot.string().c_str());
                return 1;
            }
            return 0;
        }
        renderer->Present();
        if (!shooting) {
            // The software renderer does not wait for the display: pace the
            // frames to its refresh rate.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
        }
    }
    return 0;
}

int GameMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    GameOptions options;
    std::string error;
    if (!ParseGameArguments(args, options, error)) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT] [--size WxH] "
                     "[--fullscreen] [--mute]\n");
        return 1;
    }
    options.dataDir = UserDataFolder();
    return RunGame(options);
}

}  // namespace qv
