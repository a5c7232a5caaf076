/*
 * Turns the program's arguments into game options and decides whether the game runs at all.
 * ReadGameCommandLine is the outer step: it calls ParseGameArguments and turns the outcome into a
 * run, a text for standard output, or an error with the usage and an exit code. The parser works
 * in two stages, first reading arguments from left to right, then checking the rules that tie
 * options together, so those do not depend on the order given. Nothing is printed here and no file
 * is opened.
 */
#include "game/game_options.h"

#include <stdexcept>

#include "play/input_script.h"

namespace qv {

namespace {

// Accepts a number only if the whole text is used and it lies within low..high, both included.
// "60x" fails because stoi stops after two of three characters; empty text and numbers too large
// for an int make stoi throw, which also ends as false. out is written on success only, so a
// default survives a bad value.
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

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

}  // namespace

bool IsServerUrl(const std::string& url) {
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size() &&
            url.find_first_of(" \t\r\n") == std::string::npos) {
            return true;
        }
    }
    return false;
}

const char* GameUsage() {
    return "usage: quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT | --replay FILE] [--windowed WxH] "
           "[--fullscreen] [--mute] [--lang CODE] [--data-dir DIR] [--assets DIR] [--generated DIR] [--server URL]\n"
           "       quorvel --help | --version\n";
}

// Starts with the usage text, so a new option has to be added both there and in the list here. The
// ranges and defaults are written out by hand and must be kept in step with the parser.
std::string GameHelp() {
    std::string text = GameUsage();
    text +=
        "\n"
        "Opens the game (the splash, then the main menu), or plays the map document given after 'play'\n"
        "in a window.\n"
        "\n"
        "options:\n"
        "  --screenshot FILE  draw frame N (--after) into FILE as PNG and exit; fixed 0.02 s frames,\n"
        "                     drawn offscreen when no window can open\n"
        "  --after N          the frame of --screenshot, 1..1000000 (default 60)\n"
        "  --keys SCRIPT      with play: replay arrow-key presses (see below): no start overlay, fixed\n"
        "                     0.02 s frames\n"
        "  --replay FILE      with play: watch a replay file (quorvel-replay: the map's SHA-256, the\n"
        "                     engine settings' version and the key script) as --keys would play it\n"
        "  --windowed WxH     the window's size, each 64..8192 (--size WxH is the same); default the size\n"
        "                     the window had when the game last closed, else 1280x720\n"
        "  --fullscreen       start fullscreen (default: as the game last closed)\n"
        "  --mute             open no sound device\n"
        "  --lang CODE        the interface language: a name, a code or a locale (Korean, ko, ko_KR.UTF-8);\n"
        "                     default the system's (LC_ALL, LC_MESSAGES, LANG)\n"
        "  --data-dir DIR     keep the preferences, progress and best times in DIR (default\n"
        "                     $QUORVEL_DATA_DIR, else\n"
        "                     $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel)\n"
        "  --assets DIR       the shipped data folder (default $QUORVEL_ASSETS_DIR, else\n"
        "                     ../share/quorvel/assets beside the program, else ./assets beside it)\n"
        "  --generated DIR    the generated art and sound (default $QUORVEL_GENERATED_DIR, else\n"
        "                     ../share/quorvel/generated beside the program, else ./generated beside it)\n"
        "  --server URL       the game server's login address (http(s)://HOST[:PORT]/quorvel/login;\n"
        "                     default $QUORVEL_SERVER_URL, else a server run inside the game on a free\n"
        "                     loopback port, kept in the data folder's server/ folder)\n"
        "  -h, --help         print this text and exit\n"
        "  --version          print the version and exit\n"
        "\n"
        "key script: events separated by spaces, each STEP:+K (press) or STEP:-K (release), where K is\n"
        "L (left arrow) or R (right arrow) and STEP counts frames from the start of play, e.g.\n"
        "  quorvel play Level.json --keys \"10:+R 60:-R 61:+L 90:-L\"\n"
        "\n"
        "in the game: left/right arrows (or A/D, a gamepad's d-pad or stick) steer; menus take the mouse,\n"
        "touch, arrows/Tab/Enter or a gamepad; Esc (gamepad B) goes back: in play it pauses, on the main\n"
        "menu it asks to quit. F11 toggles fullscreen.\n"
        "with play: the arrows steer, R restarts, Esc closes.\n"
        "\n"
        "exit codes:\n"
        "  0  ran (or printed --help, --version)\n"
        "  1  bad usage, no window, or no assets or generated folder found\n"
        "  2  a map document that cannot be read or is larger than the game map holds\n";
    return text;
}

std::string GameVersion() { return std::string("quorvel ") + QUORVEL_VERSION + "\n"; }

std::filesystem::path SampleLevel(const GameOptions& options) {
    return options.assetsDir / "Levels" / "Sample.json";
}

// An empty mapPath means no map was named, and the sample level under the assets folder stands in
// for it.
std::filesystem::path MapOf(const GameOptions& options) {
    return options.mapPath.empty() ? SampleLevel(options) : options.mapPath;
}

// Writes into o as it reads, so after a false return o may hold the options that came before the
// bad one. request may be null; otherwise it is set to Play at once and changed only when the
// reading loop ends without an error.
bool ParseGameArguments(const std::vector<std::string>& args, GameOptions& o, std::string& error,
                        GameRequest* request) {
    GameRequest asked = GameRequest::Play;
    if (request != nullptr) *request = asked;
    if (args.empty()) return true;
    size_t i = 0;
    if (args[0] == "play") {
        // Lets "play --help" and "play --version" through without a map. Reading then resumes at
        // index 1 so the loop meets that word itself; "play Level.json --mute" resumes at index 2,
        // past the map.
        const bool stops = args.size() >= 2 && (IsHelp(args[1]) || args[1] == "--version");
        if (!stops && (args.size() < 2 || args[1].starts_with("--"))) {
            error = "play needs a map document: quorvel play MAP.json";
            return false;
        }
        if (!stops) o.mapPath = args[1];
        i = stops ? 1 : 2;
    } else if (!args[0].starts_with("-")) {
        error = "unknown command '" + args[0] + "'";
        return false;
    }
    bool afterGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last matches no branch and ends as an unexpected
        // argument. When a value is there it is taken whatever it looks like: "--keys --mute"
        // makes "--mute" the key script.
        const bool hasValue = i + 1 < args.size();
        // Stops reading here, so later arguments go unchecked while earlier mistakes still count:
        // "--help --bogus" prints the help, "--bogus --help" is an error.
        if (IsHelp(a) || a == "--version") {
            asked = IsHelp(a) ? GameRequest::Help : GameRequest::Version;
            break;
        }
        if (a == "--screenshot" && hasValue) {
            o.screenshot = args[++i];
        } else if (a == "--after" && hasValue) {
            if (!ParseInt(args[++i], 1, 1'000'000, o.after)) {
                error = "--after takes a frame count 1..1000000";
                return false;
            }
            // Remembered separately because o.after holds a number whether or not the option was
            // given.
            afterGiven = true;
        } else if (a == "--keys" && hasValue) {
            o.keys = args[++i];
        } else if (a == "--replay" && hasValue) {
            o.replay = args[++i];
        } else if ((a == "--size" || a == "--windowed") && hasValue) {
            const std::string& v = args[++i];
            // Splits at the first x: "1280x720" gives 1280 and 720. In "1280x720x2" the second
            // part is "720x2", which ParseInt refuses because of the leftover characters.
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, o.width) ||
                !ParseInt(v.substr(x + 1), 64, 8192, o.height)) {
                error = a + " takes WIDTHxHEIGHT, each 64..8192";
                return false;
            }
            o.sizeGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--lang" && hasValue) {
            o.language = args[++i];
            // An empty language elsewhere means that none was given, so accepting one here would
            // silently ignore the option.
            if (o.language.empty()) {
                error = "--lang takes a language name, code or locale (Korean, ko, ko_KR.UTF-8)";
                return false;
            }
        } else if ((a == "--data-dir" || a == "--assets" || a == "--generated") && hasValue) {
            const std::string& v = args[++i];
            // Empty folders count as not given later on: RunGame searches for content folders left
            // empty and GameMain fills in an empty data folder. Refusing them here keeps a blank
            // value from turning into a default.
            if (v.empty()) {
                error = a + " takes a folder";
                return false;
            }
            (a == "--data-dir" ? o.dataDir : a == "--assets" ? o.assetsDir : o.generatedDir) = v;
        } else if (a == "--server" && hasValue) {
            o.serverUrl = args[++i];
            if (!IsServerUrl(o.serverUrl)) {
                error = "--server takes an http:// or https:// address";
                return false;
            }
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    // Reported before the checks below, which are skipped for help and version: "--after 5 --help"
    // prints the help although no screenshot was named.
    if (request != nullptr) *request = asked;
    if (asked != GameRequest::Play) return true;
    if (afterGiven && o.screenshot.empty()) {
        error = "--after goes with --screenshot FILE";
        return false;
    }
    // A replay needs a map to play on and supplies its own keys, so it excludes --keys. If both
    // rules are broken, the message about the missing map wins.
    if (!o.replay.empty() && (o.mapPath.empty() || !o.keys.empty())) {
        error = o.mapPath.empty() ? "--replay goes with play MAP.json" : "--replay and --keys cannot go together";
        return false;
    }
    try {
        // The parsed script is thrown away; this only makes a malformed one fail as a usage error
        // before anything opens. Only std::invalid_argument is turned into a message; other
        // exceptions pass through to the caller.
        InputScript::Parse(o.keys);
    } catch (const std::invalid_argument& e) {
        error = std::string("--keys: ") + e.what();
        return false;
    }
    return true;
}

// A usage error fills message and the exit code, while help and version fill output and leave the
// exit code at its default. GameMain sends message to standard error and output to standard
// output. For a normal run only the options are filled in.
GameCommandLine ReadGameCommandLine(const std::vector<std::string>& args) {
    GameCommandLine line;
    std::string error;
    GameRequest request = GameRequest::Play;
    if (!ParseGameArguments(args, line.options, error, &request)) {
        line.run = false;
        line.exitCode = GameUsageExit;
        line.message = "quorvel: " + error + "\n" + GameUsage();
    } else if (request != GameRequest::Play) {
        line.run = false;
        line.output = request == GameRequest::Help ? GameHelp() : GameVersion();
    }
    return line;
}

}  // namespace qv
