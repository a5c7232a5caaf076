#pragma once
// The game program: `quorvel` opens the bundled sample level, `quorvel play
// MAP.json` any map document, in a resizable window (1280 × 720 unless told).
//
//   quorvel play MAP.json [--screenshot FILE --after N] [--keys SCRIPT]
//                         [--size WxH] [--fullscreen] [--mute]
//
// --screenshot writes a PNG of frame N (default 60) and exits; such a run
// steps fixed 0.02 s frames, so the picture does not depend on the machine,
// and draws offscreen when no window can open (no display at all).
// --keys replays arrow-key presses and releases as `quorvel-cli simulate`
// does ("10:+R 60:-R", frames counted from play start): no start overlay and
// fixed 0.02 s frames, so a level's recorded solution plays out on screen
// exactly as in the headless run. Esc closes the window, F11 toggles
// fullscreen, R restarts.
//
// Exit codes: 0 ran, 1 bad usage or no window, 2 a document that cannot be
// read or is larger than the game map holds.
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

struct GameOptions {
    std::filesystem::path assetsDir = QUORVEL_DEFAULT_ASSETS_DIR;
    std::filesystem::path generatedDir = QUORVEL_DEFAULT_GENERATED_DIR;
    // Empty: the bundled sample level.
    std::filesystem::path mapPath;
    std::filesystem::path screenshot;
    int after = 60;
    std::string keys;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool mute = false;
    // Where the player's preferences are kept (prefs.json): the process-wide
    // store is bound to it for the run and saved when the run ends. Empty
    // keeps them in memory only. GameMain uses the user data folder.
    std::filesystem::path dataDir;
};

// Reads the command line after the program name. False (with the reason in
// `error`) for bad usage.
bool ParseGameArguments(const std::vector<std::string>& args, GameOptions& options, std::string& error);

// The bundled sample level: <assets>/Levels/Sample.json.
std::filesystem::path SampleLevel(const GameOptions& options);

// Runs the game; returns the exit code.
int RunGame(const GameOptions& options);

// main() of the program.
int GameMain(int argc, char** argv);

}  // namespace qv
