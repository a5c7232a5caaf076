// quorvel-cli campaign [MANIFEST] [--steps N]: replays the recorded clear of
// every level and variant of the classic campaign's sources (the manifest,
// levels/campaign.txt by default) headless, and prints one line per level
// and variant, world by world, easy before hard:
//
//   {"world":1,"level":3,"difficulty":"hard","complete":true,"playTime":12.34,"deaths":0,"steps":617}
//
// "steps" is the iteration in which the level was cleared (the whole budget
// when it was not). A variant that no longer clears (or has no recorded
// clear) is named on standard error and the command exits with 2 after
// printing every line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <optional>
#include <string>

#include "apps/cli/assets_folder.h"
#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
#include "apps/cli/recorded_clear.h"
#include "mapdata/float_text.h"
#include "play/campaign_source.h"

namespace qv::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "usage: quorvel-cli campaign [MANIFEST] [--steps N]\n";

}  // namespace

int Campaign(const Args& args) {
    std::filesystem::path manifest = "levels/campaign.txt";
    int budget = 30000;
    if (const std::optional<int> done = ReadReplayArgs(args, "campaign", kUsage, manifest, budget)) return *done;
    CampaignSource campaign;
    try {
        campaign = CampaignSource::Read(manifest);
    } catch (const std::exception& e) {
        std::fputs(FailureLine("campaign", e.what()).c_str(), stderr);
        return 2;
    }
    std::string assets;
    try {
        assets = AssetsFolder();
    } catch (const std::exception& e) {
        std::fputs(FailureLine("campaign", e.what()).c_str(), stderr);
        return 2;
    }
    int failed = 0;
    int played = 0;
    const auto began = std::chrono::steady_clock::now();
    for (size_t w = 0; w < campaign.worlds.size(); ++w) {
        const auto& levels = campaign.worlds[w].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            for (const bool hard : {false, true}) {
                const std::filesystem::path& source = hard ? levels[l].hard : levels[l].easy;
                const RecordedClear c = PlayRecordedClear(assets, source, budget);
                const std::string& why = c.why;
                ++played;
                Json line{{"world", w + 1},
                          {"level", l + 1},
                          {"difficulty", hard ? "hard" : "easy"},
                          {"complete", c.complete},
                          {"playTime", ShortestDecimal(static_cast<float>(c.playTime))},
                          {"deaths", c.deaths},
                          {"steps", c.steps}};
                std::fputs((line.dump() + "\n").c_str(), stdout);
                if (!why.empty()) {
                    ++failed;
                    std::fprintf(stderr, "campaign: world %zu level %zu %s (%s): %s\n", w + 1, l + 1,
                                 hard ? "hard" : "easy", source.string().c_str(), why.c_str());
                }
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fflush(stdout);
    std::fprintf(stderr, "campaign: %d of %d variants cleared by their recorded clears in %.2f s\n", played - failed,
                 played, seconds);
    return failed == 0 ? 0 : 2;
}

}  // namespace qv::cli
