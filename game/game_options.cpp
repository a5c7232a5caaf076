#include "game/game_options.h"

#include <stdexcept>

#include "play/input_script.h"

namespace qv {

namespace {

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

}  // namespace

const char* GameUsage() {
    return "usage: quorvel [play MAP.json] [--screenshot FILE [--after N]] [--keys SCRIPT] [--size WxH] "
           "[--fullscreen] [--mute]\n";
}

std::filesystem::path SampleLevel(const GameOptions& options) {
    return options.assetsDir / "Levels" / "Sample.json";
}

std::filesystem::path MapOf(const GameOptions& options) {
    return options.mapPath.empty() ? SampleLevel(options) : options.mapPath;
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

GameCommandLine ReadGameCommandLine(const std::vector<std::string>& args) {
    GameCommandLine line;
    std::string error;
    if (!ParseGameArguments(args, line.options, error)) {
        line.exitCode = GameUsageExit;
        line.message = "quorvel: " + error + "\n" + GameUsage();
    }
    return line;
}

}  // namespace qv
