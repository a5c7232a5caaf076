#include "game/game_app.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/content_folders.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/prefs.h"
#include "game/online_endpoint.h"
#include "game/frame_loop.h"
#include "game/game_host.h"
#include "shell/game_interface.h"
#include "shell/online/online_interface.h"
#include "game/game_platform.h"
#include "game/platform_text.h"
#include "game/play_document.h"
#include "game/play_shell.h"
#include "game/window_memory.h"
#include "ui/localize/localize.h"

namespace qv {

namespace {

// Binds the preference store to the player's folder for one run; whatever is
// still unsaved when the run ends (however it ends) is saved then.
class PrefsBinding {
public:
    // An empty folder means no binding: nothing is opened here and nothing is saved at the end.
    explicit PrefsBinding(const std::filesystem::path& folder) : bound_(!folder.empty()) {
        if (bound_) Prefs::Open(folder);
    }
    ~PrefsBinding() {
        if (bound_) Prefs::Default().Save();
    }
    // A copy would save the store a second time when it went out of scope.
    PrefsBinding(const PrefsBinding&) = delete;
    PrefsBinding& operator=(const PrefsBinding&) = delete;

private:
    bool bound_;
};

// Fills in the content folders the command line left open (content_folders.h).
bool FindContent(GameOptions& o, std::string& error) {
    // Each folder goes in as the command line gave it and comes back as the path found. The first
    // failure stops the search and leaves its reason in `error`.
    for (const ContentKind kind : {ContentKind::Assets, ContentKind::Generated}) {
        std::filesystem::path& folder = kind == ContentKind::Assets ? o.assetsDir : o.generatedDir;
        const ContentFolder found = FindContentFolder(kind, ProcessContentSearch(kind, folder));
        if (!found) {
            error = found.error;
            return false;
        }
        folder = found.path;
    }
    return true;
}

// The window: "Quorvel", or "Quorvel — TITLE" for one map.
GamePlatformOptions PlatformOptions(const GameOptions& o, const std::string& mapTitle = {}) {
    GamePlatformOptions p;
    // The three escaped bytes are the dash in UTF-8. Without a map title, the platform options
    // keep their own default title.
    if (!mapTitle.empty()) p.title = "Quorvel \xE2\x80\x94 " + mapTitle;
    p.width = o.width;
    p.height = o.height;
    p.fullscreen = o.fullscreen;
    p.mute = o.mute;
    // A screenshot needs no window.
    p.offscreenWhenNoWindow = !o.screenshot.empty();
    // A screenshot is drawn in software: the same image on every machine.
    p.accelerated = o.screenshot.empty();
    p.generatedDir = o.generatedDir;
    return p;
}

PlayShellOptions ShellOptions(const GameOptions& o, IGamePlatform& platform, const PlayDocument& map) {
    PlayShellOptions s;
    s.assetsDir = o.assetsDir;
    s.generatedDir = o.generatedDir;
    s.mixer = platform.Sound();
    s.title = map.title;
    return s;
}

// The text source is set before the language is chosen. With no language on the command line,
// Localize is left as it is.
void SetLanguage(const GameOptions& o) {
    if (o.language.empty()) return;
    Localize::Default().SetSource(Localizer::FromAssets(Assets(o.assetsDir)));
    Localize::SetSystemLanguage(o.language);
}

// The whole game: splash, menus and play, with the player's progress.
int RunShell(const GameOptions& content) {
    std::string error;
    const PrefsBinding prefs(content.dataDir);
    const GameOptions o = RecallWindow(Prefs::Default(), content);
    SetLanguage(o);
    const FramePlan plan = FramePlan::Of(o);
    const std::unique_ptr<IGamePlatform> platform = OpenGamePlatform(PlatformOptions(o), error);
    if (platform == nullptr) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        return 1;
    }
    // The online features' server: the given one, else one inside the game.
    const OnlineEndpoint online({o.serverUrl, o.dataDir, o.assetsDir});
    InputState input;
    GameHostOptions h;
    h.assetsDir = o.assetsDir;
    h.generatedDir = o.generatedDir;
    h.dataDir = o.dataDir;
    h.prefs = &Prefs::Default();
    h.mixer = platform->Sound();
    IGamePlatform* device = platform.get();
    h.clock = [device] { return device->Now(); };
    // The program's start on the platform's clock.
    h.startedAt = device->Now() - std::chrono::duration<double>(std::chrono::steady_clock::now() - o.started).count();
    h.logHint = "standard error";
    h.buildInterface = BuildWholeGameInterface;
    h.languageGiven = !o.language.empty();
    h.displayDpi = platform->DisplayDpi();
    h.openUrl = [device](const std::string& url) { device->OpenUrl(url); };
    // The input method comes up only while a text field has the focus.
    device->StopTextInput();
    PlatformClipboard clipboard(*device);
    PlatformTextInput textInput(*device);
    h.clipboard = &clipboard;
    h.textInput = &textInput;
    h.serverLoginUrl = online.LoginUrl();
    GameHost host(platform->Target(), input, std::move(h));
    const int code = RunFrameLoop(*platform, host, input, plan);
    if (const std::optional<WindowPlacement> placement = platform->Placement(); placement && o.screenshot.empty()) {
        RememberWindow(Prefs::Default(), *placement);
    }
    return code;
}

}  // namespace

// Works on a copy of the options, because the content folders and a replay's keys are filled in
// along the way.
int RunGame(const GameOptions& given) {
    std::string error;
    GameOptions content = given;
    if (!FindContent(content, error)) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        return 1;
    }
    if (content.mapPath.empty()) return RunShell(content);
    PlayDocument map;
    // The reader's own code becomes the exit code, so different failures can be told apart by the
    // caller.
    if (const int code = ReadPlayDocument(content, map, error); code != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return code;
    }
    // A replay plays as its key script would.
    if (map.replayed) content.keys = map.replayKeys;
    // Before the play session: its sound settings are read from the store.
    const PrefsBinding prefs(content.dataDir);
    const GameOptions o = RecallWindow(Prefs::Default(), content);
    SetLanguage(o);
    // Built after a replay's keys have replaced the given ones, so a replay with keys runs in
    // fixed steps like any scripted run.
    const FramePlan plan = FramePlan::Of(o);
    const std::unique_ptr<IGamePlatform> platform = OpenGamePlatform(PlatformOptions(o, map.title), error);
    if (platform == nullptr) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        return 1;
    }
    InputState input;
    PlayShell shell(platform->Target(), input, ShellOptions(o, *platform, map));
    // A shell that could not be set up ends the run here, before any map is loaded into it.
    if (!shell.Ok()) {
        std::fprintf(stderr, "quorvel: %s\n", shell.Error().c_str());
        return 1;
    }
    // A map without tiles is only logged; the loop still runs and the window opens on it.
    if (!shell.Load(map.document)) Log::Info("quorvel: the map has no tiles to play");
    const int code = RunFrameLoop(*platform, shell, input, plan);
    if (const std::optional<WindowPlacement> placement = platform->Placement(); placement && o.screenshot.empty()) {
        RememberWindow(Prefs::Default(), *placement);
    }
    return code;
}

int GameMain(int argc, char** argv) {
    // Taken before anything else, so that the time spent reading arguments and finding content
    // counts towards the start-up time the host sees.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const GameCommandLine line = ReadGameCommandLine(args);
    // When there is nothing to run, the reader's texts go to standard output and standard error,
    // and its exit code is passed on.
    if (!line.run) {
        std::fputs(line.output.c_str(), stdout);
        std::fputs(line.message.c_str(), stderr);
        return line.exitCode;
    }
    GameOptions options = line.options;
    options.started = started;
    if (options.dataDir.empty()) options.dataDir = UserDataFolder();
    return RunGame(options);
}

}  // namespace qv
