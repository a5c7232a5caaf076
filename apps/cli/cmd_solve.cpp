// quorvel-cli solve LEVEL [--seconds S] [--jobs N] [--beam B] [--segment K]
//                         [--max-steps N] [--write]
// Searches for a key script that clears a level (a level source .txt or a
// map document .json) and prints one line:
//
//   {"solved":true,"keys":"5:+R ...","steps":612,"playTime":12.26,"stars":{"total":6,"collected":6},"candidates":..,"rounds":..}
//
// A found script is played once more in a fresh session before it is
// printed. With --write (level sources only) it becomes the source's
// recorded clear (its solution line). With --calm no search runs: the
// source's own recorded clear is made calmer (fewer key changes). Exit 0 solved, 3 not solved (the best
// plan's keys are printed), 1 bad usage, 2 a level that cannot be read.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "apps/cli/assets_folder.h"
#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
#include "apps/cli/level_solver.h"
#include "apps/cli/read_file.h"
#include "core/game_map_simulator.h"
#include "mapdata/float_text.h"
#include "play/level_text.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: quorvel-cli solve LEVEL.txt|MAP.json [--seconds S] [--jobs N] [--beam B] [--segment K]\n"
    "                         [--max-steps N] [--write]\n"
    "       quorvel-cli solve LEVEL.txt --calm [--jobs N] [--write]\n";

// The source's text with `keys` as its solution line (in place of the one
// it has, else just before its map line).
std::string WithSolution(const std::string& source, const std::string& keys) {
    std::istringstream in(source);
    std::string out;
    bool written = false;
    for (std::string line; std::getline(in, line);) {
        const bool solutionLine = line.rfind("solution", 0) == 0 && (line.size() == 8 || line[8] == ' ');
        if (solutionLine || (!written && line == "map")) {
            if (!written) out.append("solution ").append(keys).append("\n");
            written = true;
            if (solutionLine) continue;
        }
        out.append(line).append("\n");
    }
    return out;
}

// Whether `keys` clears the document in a session of its own.
bool ClearsAlone(const std::string& assets, const Tiled& document, const std::string& keys, int steps) {
    PlaySession fresh(assets);
    if (!fresh.Ok()) return false;
    fresh.Load(document);
    fresh.SetScript(InputScript::Parse(keys));
    GameMapSimulator* sim = fresh.Play();
    if (sim == nullptr) return false;
    for (int i = 0; i <= steps + 1 && !sim->IsComplete(); ++i) fresh.Run(1);
    return sim->IsComplete();
}

bool ReadNumber(const std::string& text, double low, double high, double& out) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !(v >= low && v <= high)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int Solve(const Args& args) {
    SolverOptions options;
    std::string path;
    bool write = false;
    bool calm = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        double v = 0;
        auto number = [&](double low, double high) {
            if (i + 1 >= args.size() || !ReadNumber(args[i + 1], low, high, v)) {
                std::fprintf(stderr, "solve: %s takes a number %g..%g\n", a.c_str(), low, high);
                return false;
            }
            ++i;
            return true;
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--write") {
            write = true;
        } else if (a == "--calm") {
            calm = true;
        } else if (a == "--seconds") {
            if (!number(1, 86400)) return 1;
            options.seconds = v;
        } else if (a == "--jobs") {
            if (!number(1, 64)) return 1;
            options.jobs = static_cast<int>(v);
        } else if (a == "--beam") {
            if (!number(1, 4096)) return 1;
            options.beam = static_cast<int>(v);
        } else if (a == "--segment") {
            if (!number(6, 200)) return 1;
            options.segment = static_cast<int>(v);
        } else if (a == "--max-steps") {
            if (!number(10, 100000)) return 1;
            options.maxSteps = static_cast<int>(v);
        } else if (!a.starts_with("--") && path.empty()) {
            path = a;
        } else {
            std::fprintf(stderr, "solve: unexpected argument '%s'\n%s", a.c_str(), kUsage);
            return 1;
        }
    }
    if (path.empty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const bool source = std::filesystem::path(path).extension() == ".txt";
    if ((write || calm) && !source) {
        std::fputs("solve: --write and --calm take a level source (.txt)\n", stderr);
        return 1;
    }
    std::string text;
    Tiled document;
    std::string assets;
    try {
        std::string reason;
        if (!ReadDocumentFile(path, text, reason)) throw std::runtime_error(reason);
        document = source ? Tiled::Read(LevelText::Parse(text).Document()) : Tiled::Read(text);
        assets = AssetsFolder();
    } catch (const std::exception& e) {
        std::fputs(FailureLine("solve", e.what()).c_str(), stderr);
        return 2;
    }
    SolverResult r;
    try {
        if (calm) {
            // The source's own clear, made calmer; the search is not run.
            options.maxSteps = std::max(options.maxSteps, 30000);
            r = CalmClear(assets, document, LevelText::Parse(text).solution, options);
        } else {
            r = SolveLevel(assets, document, options);
        }
    } catch (const std::exception& e) {
        std::fputs(FailureLine("solve", e.what()).c_str(), stderr);
        return 2;
    }
    if (r.solved && !ClearsAlone(assets, document, r.keys, r.steps)) {
        std::fputs("solve: the found script does not clear the level in a fresh session\n", stderr);
        r.solved = false;
    }
    // Steps and play time are those of a clear: none when there is none.
    Json line{{"solved", r.solved},
              {"keys", r.keys},
              {"steps", r.solved ? Json(r.steps) : Json(nullptr)},
              {"playTime", r.solved ? Json(ShortestDecimal(static_cast<float>(r.playTime))) : Json(nullptr)},
              {"stars", {{"total", r.starsTotal}, {"collected", r.starsCollected}}},
              {"candidates", r.candidates},
              {"rounds", r.rounds}};
    std::fputs((line.dump() + "\n").c_str(), stdout);
    if (r.solved && write) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << WithSolution(text, r.keys);
        if (!out) {
            std::fprintf(stderr, "solve: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return r.solved ? 0 : 3;
}

}  // namespace qv::cli
