// quorvel-cli seed [MANIFEST] [--steps N]: replays the recorded clear of
// every seed map of the online modes (the manifest, levels/seed.txt by
// default; play/seed_source.h) headless, and prints one line per map in
// manifest order:
//
//   {"kind":"store","author":"mira","name":"Sunny Steps","complete":true,"playTime":9.5,"deaths":0,"steps":474}
//
// A map that no longer clears (or has no recorded clear) is named on
// standard error and the command exits with 2 after printing every line.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "apps/cli/assets_folder.h"
#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
#include "apps/cli/recorded_clear.h"
#include "mapdata/float_text.h"
#include "play/seed_source.h"

namespace qv::cli {

namespace {
constexpr const char* kUsage = "usage: quorvel-cli seed [MANIFEST] [--steps N]\n";
}  // namespace

int Seed(const Args& args) {
    std::filesystem::path manifest = "levels/seed.txt";
    int budget = 30000;
    if (const std::optional<int> done = ReadReplayArgs(args, "seed", kUsage, manifest, budget)) return *done;
    SeedSource seed;
    std::string assets;
    try {
        seed = SeedSource::Read(manifest);
        assets = AssetsFolder();
    } catch (const std::exception& e) {
        std::fputs(FailureLine("seed", e.what()).c_str(), stderr);
        return 2;
    }
    int failed = 0;
    const auto began = std::chrono::steady_clock::now();
    for (const SeedSource::Map& map : seed.maps) {
        const RecordedClear c = PlayRecordedClear(assets, map.source, budget);
        const nlohmann::ordered_json line{{"kind", map.kind == SeedSource::Kind::Expert ? "expert" : "store"},
                                          {"author", map.author},
                                          {"name", map.name},
                                          {"complete", c.complete},
                                          {"playTime", ShortestDecimal(static_cast<float>(c.playTime))},
                                          {"deaths", c.deaths},
                                          {"steps", c.steps}};
        std::fputs((line.dump() + "\n").c_str(), stdout);
        if (!c.why.empty()) {
            ++failed;
            std::fprintf(stderr, "seed: %s (%s): %s\n", map.name.c_str(), map.source.string().c_str(), c.why.c_str());
        }
    }
    std::fflush(stdout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "seed: %zu of %zu maps cleared by their recorded clears in %.2f s\n",
                 seed.maps.size() - static_cast<size_t>(failed), seed.maps.size(), seconds);
    return failed == 0 ? 0 : 2;
}

}  // namespace qv::cli
