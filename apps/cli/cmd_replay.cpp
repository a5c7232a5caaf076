// quorvel-cli replay MAP.json REPLAY [--steps N] [--trace]: plays a replay
// file (play/replay.h) on the map it was recorded on, headless, and prints
// what `simulate` prints for that map with the replay's keys (its result
// line last). A replay of other bytes, of other engine settings, or a file
// that is not a replay is refused with the reason (exit 2).
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "apps/cli/commands.h"
#include "apps/cli/read_file.h"
#include "apps/cli/simulation_run.h"
#include "play/replay.h"

namespace qv::cli {

namespace {

constexpr const char* kUsage = "usage: quorvel-cli replay MAP.json REPLAY [--steps N] [--trace]\n";

}  // namespace

int ReplayCommand(const Args& args) {
    std::string map;
    std::string replayPath;
    SimulationOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs("Plays REPLAY (a quorvel-replay text: the map's SHA-256, the engine settings' version and\n"
                       "the key script) on MAP.json and prints the lines of `simulate` (see simulate --help).\n",
                       stdout);
            return 0;
        }
        if (args[i] == "--trace") {
            options.trace = true;
        } else if (args[i] == "--steps" && i + 1 < args.size()) {
            try {
                size_t used = 0;
                options.steps = std::stoi(args[++i], &used);
                if (used != args[i].size() || options.steps < 0 || options.steps > 10'000'000) throw std::out_of_range("");
            } catch (const std::exception&) {
                std::fprintf(stderr, "replay: --steps takes a whole number 0..10000000\n");
                return 1;
            }
        } else if (!args[i].starts_with("--") && map.empty()) {
            map = args[i];
        } else if (!args[i].starts_with("--") && replayPath.empty()) {
            replayPath = args[i];
        } else {
            std::fprintf(stderr, "replay: unexpected argument '%s'\n%s", args[i].c_str(), kUsage);
            return 1;
        }
    }
    if (map.empty() || replayPath.empty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    std::string document;
    std::string reason;
    if (!ReadDocumentFile(map, document, reason)) {
        std::fprintf(stderr, "replay: %s\n", reason.c_str());
        return 2;
    }
    std::string replayText;
    if (!ReadDocumentFile(replayPath, replayText, reason)) {
        std::fprintf(stderr, "replay: %s\n", reason.c_str());
        return 2;
    }
    std::string error;
    const std::optional<Replay> replay = Replay::Parse(replayText, error);
    if (!replay) {
        std::fprintf(stderr, "replay: %s: %s\n", replayPath.c_str(), error.c_str());
        return 2;
    }
    if (const std::string mismatch = replay->MismatchWith(document); !mismatch.empty()) {
        std::fprintf(stderr, "replay: %s does not play on %s: %s\n", replayPath.c_str(), map.c_str(), mismatch.c_str());
        return 2;
    }
    options.keys = replay->keys;
    const SimulationOutput out = RunSimulation(map, options);
    std::fputs(out.out.c_str(), stdout);
    std::fputs(out.err.c_str(), stderr);
    return out.exitCode;
}

}  // namespace qv::cli
