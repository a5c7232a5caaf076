#pragma once
// The game program's command line (after the program name) read into the
// options of one run, with no window, device or file touched:
//
//   quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT]
//           [--size WxH] [--fullscreen] [--mute]
//
// No command plays the bundled sample level. Bad usage exits with 1 after the
// reason and the usage line on standard error.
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

// The exit code of bad usage.
inline constexpr int GameUsageExit = 1;

// The usage line printed after a usage mistake (ends with a newline).
const char* GameUsage();

// Reads the command line after the program name. False (with the reason in
// `error`) for bad usage.
bool ParseGameArguments(const std::vector<std::string>& args, GameOptions& options, std::string& error);

// The command line read as the program reads it.
struct GameCommandLine {
    GameOptions options;
    // 0: run with `options`. Otherwise the program writes `message` to
    // standard error and exits with this code.
    int exitCode = 0;
    // "quorvel: REASON\n" followed by the usage line.
    std::string message;
};
GameCommandLine ReadGameCommandLine(const std::vector<std::string>& args);

// The map a run plays: the one given, or the bundled sample level
// (<assets>/Levels/Sample.json).
std::filesystem::path SampleLevel(const GameOptions& options);
std::filesystem::path MapOf(const GameOptions& options);

}  // namespace qv
