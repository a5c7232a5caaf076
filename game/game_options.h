#pragma once
// The game program's command line (after the program name) read into the
// options of one run, with no window, device or file touched:
//
//   quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT | --replay FILE]
//           [--windowed WxH] [--fullscreen] [--mute] [--lang CODE]
//           [--data-dir DIR] [--assets DIR] [--generated DIR] [--server URL]
//   quorvel --help | --version
//
// No command opens the whole game (splash, main menu, campaign). Bad usage exits with 1 after the
// reason and the usage line on standard error; --help and --version print on
// standard output and exit with 0.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

struct GameOptions {
    // The shipped data and the generated art and sound (content_folders.h).
    // Empty until found: the command line sets them only when told.
    std::filesystem::path assetsDir;
    std::filesystem::path generatedDir;
    // Empty: the whole game (splash, main menu); MapOf still names the
    // bundled sample level for the tools that play one map.
    std::filesystem::path mapPath;
    std::filesystem::path screenshot;
    int after = 60;
    std::string keys;
    // With play: a replay file whose keys play as --keys does.
    std::filesystem::path replay;
    int width = 1280;
    int height = 720;
    // --windowed (or --size) given: the remembered window size is not used.
    bool sizeGiven = false;
    bool fullscreen = false;
    bool mute = false;
    // The interface language asked for (a name, a code or a locale); empty
    // keeps the system's.
    std::string language;
    // Where the player's preferences are kept (prefs.json): the process-wide
    // store is bound to it for the run and saved when the run ends. Empty
    // keeps them in memory only. GameMain uses the user data folder unless
    // --data-dir names one.
    std::filesystem::path dataDir;
    // The game server's login address; empty: $QUORVEL_SERVER_URL, else the
    // server the game runs inside itself (embedded_server.h).
    std::string serverUrl;
    // When the program started (GameMain's entry), for the start-up report.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// An address the game can post to: http:// or https:// and no blanks.
bool IsServerUrl(const std::string& url);

// The exit code of bad usage.
inline constexpr int GameUsageExit = 1;

// The usage line printed after a usage mistake (ends with a newline).
const char* GameUsage();
// The whole of --help: the usage, every option, the key-script format, the
// keys while playing, the environment and the exit codes.
std::string GameHelp();
// The text of --version ("quorvel 0.1.0\n").
std::string GameVersion();

// What a command line asks for. --help and --version stop the reading where
// they stand as options (not as an option's value) and win over what follows.
enum class GameRequest { Play, Help, Version };

// Reads the command line after the program name. False (with the reason in
// `error`) for bad usage.
bool ParseGameArguments(const std::vector<std::string>& args, GameOptions& options, std::string& error,
                        GameRequest* request = nullptr);

// The command line read as the program reads it.
struct GameCommandLine {
    GameOptions options;
    // Run with `options` when true. Otherwise the program writes `output` to
    // standard output and `message` to standard error and exits with
    // `exitCode`.
    bool run = true;
    int exitCode = 0;
    // "quorvel: REASON\n" followed by the usage line.
    std::string message;
    // --help or --version.
    std::string output;
};
GameCommandLine ReadGameCommandLine(const std::vector<std::string>& args);

// The map a run plays: the one given, or the bundled sample level
// (<assets>/Levels/Sample.json).
std::filesystem::path SampleLevel(const GameOptions& options);
std::filesystem::path MapOf(const GameOptions& options);

}  // namespace qv
