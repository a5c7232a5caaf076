#include "apps/cli/recorded_clear.h"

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

}  // namespace qv::cli
