// quorvel-cli simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace]
// [--jobs N]: plays each document headless with no start overlay, feeding the
// scripted arrow keys, and prints its result as JSON (one trace line per
// iteration first with --trace). Several maps run in one process, on N
// threads with --jobs, one play session each; their outputs appear in
// argument order, each byte for byte what a run of that map alone prints.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "apps/cli/commands.h"
#include "apps/cli/simulation_run.h"
#include "play/input_script.h"

namespace qv::cli {

namespace {

constexpr const char* kUsage =
    "usage: quorvel-cli simulate MAP.json... [--keys SCRIPT] [--steps N] [--trace] [--jobs N]\n";

bool ParseCount(const std::string& text, int max, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= 0 && value <= max;
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseOptions(const Args& args, std::vector<std::string>& paths, SimulationOptions& o, int& jobs) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keys" && i + 1 < args.size()) {
            o.keys = args[++i];
        } else if (args[i] == "--steps" && i + 1 < args.size()) {
            if (!ParseCount(args[++i], 10'000'000, o.steps)) {
                std::fprintf(stderr, "simulate: --steps takes a whole number 0..10000000\n");
                return false;
            }
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            if (!ParseCount(args[++i], 256, jobs) || jobs < 1) {
                std::fprintf(stderr, "simulate: --jobs takes a whole number 1..256\n");
                return false;
            }
        } else if (args[i] == "--trace") {
            o.trace = true;
        } else if (args[i] == "--tiles") {
            o.trace = o.tiles = true;
        } else if (args[i] == "--events") {
            o.trace = o.events = true;
        } else if (!args[i].starts_with("--")) {
            paths.push_back(args[i]);
        } else {
            std::fprintf(stderr, "simulate: unexpected argument '%s'\n", args[i].c_str());
            return false;
        }
    }
    if (paths.empty()) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

}  // namespace

int Simulate(const Args& args) {
    std::vector<std::string> paths;
    SimulationOptions options;
    int jobs = 1;
    if (!ParseOptions(args, paths, options, jobs)) return 1;
    try {
        (void)InputScript::Parse(options.keys);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "simulate: %s\n", e.what());
        return 1;
    }

    std::vector<SimulationOutput> outputs(paths.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < paths.size();) outputs[i] = RunSimulation(paths[i], options);
    };
    const size_t threads = std::min(static_cast<size_t>(jobs), paths.size());
    if (threads <= 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads);
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
        for (std::thread& t : pool) t.join();
    }

    int exitCode = 0;
    for (const SimulationOutput& o : outputs) {
        std::fputs(o.out.c_str(), stdout);
        std::fputs(o.err.c_str(), stderr);
        exitCode = std::max(exitCode, o.exitCode);
    }
    return exitCode;
}

}  // namespace qv::cli
