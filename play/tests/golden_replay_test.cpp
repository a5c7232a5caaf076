// Golden replays: for a set of campaign levels that together use every tile
// kind of the campaign, the play of the level's recorded clear is traced bit
// for bit (play_trace.h) and its digests at every 500th iteration and at the
// iteration of the clear are kept in tests/golden/manifest.txt:
//
//   levels/1/05-hard.txt 499=0123456789abcdef 999=... 1234=...   (the last: the clear)
//
// Every build (each compiler, each optimisation level) must reproduce them.
// QUORVEL_GOLDEN_WRITE=1 rewrites the manifest: the levels are chosen anew
// from levels/campaign.txt (each next level the one that adds the most kinds
// not yet covered) and traced with this build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_map_simulator.h"
#include "mapdata/tiled.h"
#include "play/campaign_source.h"
#include "play/level_text.h"
#include "play/play_session.h"
#include "play/tests/play_trace.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kEvery = 500;
constexpr int kBudget = 30000;

fs::path Root() { return fs::path(QUORVEL_SOURCE_DIR); }
fs::path ManifestPath() { return Root() / "tests" / "golden" / "manifest.txt"; }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The golden line of a level source (path relative to the source root).
std::string GoldenLine(const std::string& source) {
    const LevelText level = LevelText::Parse(ReadText(Root() / source));
    PlaySession session(QUORVEL_ASSETS_DIR);
    session.Load(Tiled::Read(level.Document()));
    const std::vector<uint64_t> trace =
        TracePlay(session, level.solution, kBudget, [](const GameMapSimulator& sim) { return sim.IsComplete(); });
    std::string line = source;
    for (size_t i = kEvery - 1; i < trace.size(); i += kEvery) line.append(" ").append(std::to_string(i)).append("=").append(Hex(trace[i]));
    if (!trace.empty()) line.append(" ").append(std::to_string(trace.size() - 1)).append("=").append(Hex(trace.back()));
    return line;
}

// The catalogue ids a level source's map uses.
std::set<int32_t> IdsOf(const fs::path& source) {
    const LevelText level = LevelText::Parse(ReadText(source));
    std::set<int32_t> ids;
    for (const std::string& row : level.rows) {
        for (const char ch : row) {
            const auto it = level.legend.find(ch);
            if (it != level.legend.end()) ids.insert(static_cast<int32_t>(it->second.id));
        }
    }
    return ids;
}

std::vector<std::string> CampaignSources() {
    const CampaignSource campaign = CampaignSource::Read(Root() / "levels" / "campaign.txt");
    std::vector<std::string> sources;
    for (const auto& world : campaign.worlds) {
        for (const auto& level : world.levels) {
            for (const fs::path& p : {level.easy, level.hard}) {
                sources.push_back(fs::relative(fs::weakly_canonical(p), fs::weakly_canonical(Root())).generic_string());
            }
        }
    }
    return sources;
}

// The fewest-first cover of every kind the campaign uses.
std::vector<std::string> ChooseLevels(std::set<int32_t>& covered) {
    std::map<std::string, std::set<int32_t>> uses;
    for (const std::string& s : CampaignSources()) uses[s] = IdsOf(Root() / s);
    std::vector<std::string> chosen;
    for (;;) {
        std::string best;
        size_t gain = 0;
        for (const auto& [source, ids] : uses) {
            size_t g = 0;
            for (const int32_t id : ids) g += covered.count(id) == 0 ? 1u : 0u;
            if (g > gain) {
                gain = g;
                best = source;
            }
        }
        if (gain == 0) break;
        chosen.push_back(best);
        covered.insert(uses[best].begin(), uses[best].end());
    }
    return chosen;
}

TEST(GoldenReplays, RecordedClearsPlayBitForBitAsTheManifestKeepsThem) {
    if (std::getenv("QUORVEL_GOLDEN_WRITE") != nullptr) {
        std::set<int32_t> covered;
        std::ofstream out(ManifestPath(), std::ios::trunc);
        for (const std::string& source : ChooseLevels(covered)) out << GoldenLine(source) << "\n";
        GTEST_SKIP() << "manifest written";
    }
    std::istringstream manifest(ReadText(ManifestPath()));
    std::set<int32_t> covered;
    size_t levels = 0;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string source = line.substr(0, line.find(' '));
        EXPECT_EQ(GoldenLine(source), line) << source << " plays differently from its golden trace";
        const std::set<int32_t> ids = IdsOf(Root() / source);
        covered.insert(ids.begin(), ids.end());
        ++levels;
    }
    EXPECT_GT(levels, 0u);
    // Together the golden levels use every kind the campaign uses.
    for (const std::string& s : CampaignSources()) {
        for (const int32_t id : IdsOf(Root() / s)) EXPECT_EQ(covered.count(id), 1u) << "id " << id << " of " << s;
    }
}

}  // namespace
}  // namespace qv::test
