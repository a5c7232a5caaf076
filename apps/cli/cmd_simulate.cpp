// quorvel-cli simulate MAP.json [--keys SCRIPT] [--steps N] [--trace]: plays
// the document headless with no start overlay, feeding the scripted arrow
// keys, and prints the result as JSON (one trace line per iteration first
// with --trace). A document larger than the game map holds is refused.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/cli/commands.h"
#include "apps/cli/failure.h"
#include "apps/cli/read_file.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/map_document_error.h"
#include "mapdata/tiled.h"
#include "mapdata/float_text.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

struct Options {
    std::string path;
    std::string keys;
    int steps = 3000;
    bool trace = false;
};

bool ParseOptions(const Args& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keys" && i + 1 < args.size()) {
            o.keys = args[++i];
        } else if (args[i] == "--steps" && i + 1 < args.size()) {
            try {
                size_t used = 0;
                o.steps = std::stoi(args[++i], &used);
                if (used != args[i].size()) o.steps = -1;
            } catch (const std::exception&) {
                o.steps = -1;
            }
            if (o.steps < 0 || o.steps > 10'000'000) {
                std::fprintf(stderr, "simulate: --steps takes a whole number 0..10000000\n");
                return false;
            }
        } else if (args[i] == "--trace") {
            o.trace = true;
        } else if (o.path.empty() && !args[i].starts_with("--")) {
            o.path = args[i];
        } else {
            std::fprintf(stderr, "simulate: unexpected argument '%s'\n", args[i].c_str());
            return false;
        }
    }
    if (o.path.empty()) {
        std::fprintf(stderr, "usage: quorvel-cli simulate MAP.json [--keys SCRIPT] [--steps N] [--trace]\n");
        return false;
    }
    return true;
}

using Json = nlohmann::ordered_json;

Json BallJson(const Player* ball) {
    const Vec2 p = ball != nullptr ? ball->Position() : Vec2{};
    const Vec2 v = ball != nullptr ? ball->Velocity() : Vec2{};
    return Json{{"x", ShortestDecimal(p.x)},
                {"y", ShortestDecimal(p.y)},
                {"vx", ShortestDecimal(v.x)},
                {"vy", ShortestDecimal(v.y)},
                {"dead", ball != nullptr && ball->IsDead()},
                {"abilities", ball != nullptr ? ball->State().Abilities : 0}};
}

// Plays the document; the result (and the trace) go to standard output.
int Run(const Tiled& document, InputScript script, const Options& o) {
    // Refused before the catalogue is loaded.
    LevelLoader::CheckFitsGameMap(document);
    PlaySession session(QUORVEL_ASSETS_DIR);
    if (!session.Ok()) return Fail("simulate", session.Error());
    session.Load(document);
    session.SetScript(std::move(script));
    GameMapSimulator* sim = session.Play();
    int deaths = 0;
    bool complete = false;
    double playTime = 0.0;
    if (sim != nullptr) {
        sim->OnComplete = [&](double t) {
            complete = true;
            playTime = t;
        };
    }
    Player* ball = session.Ball();
    bool wasDead = false;
    for (int i = 0; i < o.steps; ++i) {
        session.Run(1);
        const bool dead = ball != nullptr && ball->IsDead();
        if (dead && !wasDead) ++deaths;
        wasDead = dead;
        if (o.trace) {
            Json line{{"step", i}};
            const Json state = BallJson(ball);
            for (const auto& [k, val] : state.items()) line[k] = val;
            line["playing"] = sim != nullptr && sim->IsPlaying();
            std::printf("%s\n", line.dump().c_str());
        }
    }
    if (sim != nullptr && !complete) playTime = sim->PlayTime();
    size_t collected = 0;
    const auto& stars = session.Map().Stars();
    for (BaseTile* star : stars) {
        if (!star->Object().ActiveSelf()) ++collected;
    }
    const Json result{{"steps", o.steps},
                      {"complete", complete},
                      {"playTime", ShortestDecimal(static_cast<float>(playTime))},
                      {"deaths", deaths},
                      {"ball", BallJson(ball)},
                      {"stars", Json{{"total", stars.size()}, {"collected", collected}}}};
    std::printf("%s\n", result.dump().c_str());
    return 0;
}

}  // namespace

int Simulate(const Args& args) {
    Options o;
    if (!ParseOptions(args, o)) return 1;
    InputScript script;
    try {
        script = InputScript::Parse(o.keys);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "simulate: %s\n", e.what());
        return 1;
    }
    std::string text;
    std::string reason;
    if (!ReadDocumentFile(o.path, text, reason)) return Fail("simulate", reason);
    try {
        return Run(Tiled::Read(text), std::move(script), o);
    } catch (const std::exception& e) {
        return Fail("simulate", e.what());
    }
}

}  // namespace qv::cli
