#include "apps/cli/recorded_clear.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "mapdata/tiled.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument(std::string("cannot read ").append(path.string()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Replay(PlaySession& session, const LevelText& level, int budget, RecordedClear& c) {
    session.Load(Tiled::Read(level.Document()));
    session.SetScript(InputScript::Parse(level.solution));
    GameMapSimulator* sim = session.Play();
    if (sim == nullptr) return;
    sim->OnComplete = [&c](double t) {
        c.complete = true;
        c.playTime = t;
    };
    const Player* ball = session.Ball();
    bool wasDead = false;
    for (c.steps = 0; c.steps < budget && !c.complete; ++c.steps) {
        session.Run(1);
        const bool dead = ball != nullptr && ball->IsDead();
        if (dead && !wasDead) ++c.deaths;
        wasDead = dead;
    }
    if (c.complete) --c.steps;  // the iteration in which the last star went
    sim->OnComplete = nullptr;
}

}  // namespace

RecordedClear PlayRecordedClear(const std::string& assets, const std::filesystem::path& source, int budget) {
    RecordedClear c;
    try {
        const LevelText text = LevelText::Parse(ReadSource(source));
        if (text.solution.empty()) c.why = "has no recorded clear";
        PlaySession fresh(assets);
        if (!fresh.Ok()) throw std::runtime_error(fresh.Error());
        Replay(fresh, text, budget, c);
        if (c.why.empty() && !c.complete) c.why = "no longer clears with its recorded clear";
    } catch (const std::exception& e) {
        c.why = e.what();
    }
    return c;
}

std::optional<int> ReadReplayArgs(const std::vector<std::string>& args, const char* command, const char* usage,
                                  std::filesystem::path& manifest, int& budget) {
    bool manifestGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (args[i] == "--steps" && i + 1 < args.size()) {
            try {
                size_t used = 0;
                budget = std::stoi(args[++i], &used);
                if (used != args[i].size() || budget < 1 || budget > 10'000'000) throw std::out_of_range("");
            } catch (const std::exception&) {
                std::fprintf(stderr, "%s: --steps takes a whole number 1..10000000\n", command);
                return 1;
            }
        } else if (!args[i].starts_with("--") && !manifestGiven) {
            manifest = args[i];
            manifestGiven = true;
        } else {
            std::fprintf(stderr, "%s: unexpected argument '%s'\n%s", command, args[i].c_str(), usage);
            return 1;
        }
    }
    return std::nullopt;
}

}  // namespace qv::cli
