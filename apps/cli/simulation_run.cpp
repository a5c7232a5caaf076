/*
 * Plays one map without a window and gathers all its output in a SimulationOutput instead of
 * printing it. The document is read, parsed and checked, then the assets folder is found and the
 * session prepared; the first of these to fail ends the run with an error line and the failure
 * exit code. The steps then run one at a time, each followed by its trace lines if asked for, and
 * a result line closes the output.
 */
#include "apps/cli/simulation_run.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "apps/cli/assets_folder.h"
#include "apps/cli/failure.h"
#include "apps/cli/read_file.h"
#include "apps/cli/step_observer.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "mapdata/float_text.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/map_document_error.h"
#include "mapdata/tiled.h"
#include "play/play_session.h"

namespace qv::cli {

namespace {

using Json = nlohmann::ordered_json;

// A null ball still gives every key, with default vectors, not dead and abilities 0, so readers of
// the lines need no special case for a map without a ball.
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

void Line(std::string& out, const Json& line) {
    out += line.dump();
    out += '\n';
}

SimulationOutput Play(const std::string& path, const SimulationOptions& o) {
    SimulationOutput result;
    std::string text;
    std::string reason;
    if (!ReadDocumentFile(path, text, reason)) {
        result.exitCode = ExitFailure;
        result.err = FailureLine("simulate", reason);
        return result;
    }
    Tiled document;
    // Only document errors are handled here. Other exceptions pass on to RunSimulation, which puts
    // the path in front of their message.
    try {
        document = Tiled::Read(text);
        // Refused before the catalogue is loaded.
        LevelLoader::CheckFitsGameMap(document);
    } catch (const MapDocumentError& e) {
        result.exitCode = ExitFailure;
        result.err = FailureLine("simulate", e.what());
        return result;
    }
    std::string assets;
    try {
        assets = AssetsFolder();
    } catch (const std::runtime_error& e) {
        result.exitCode = ExitFailure;
        result.err = FailureLine("simulate", e.what());
        return result;
    }
    PlaySession session(assets);
    if (!session.Ok()) {
        result.exitCode = ExitFailure;
        result.err = FailureLine("simulate", session.Error());
        return result;
    }
    session.Load(document);
    session.SetScript(InputScript::Parse(o.keys));
    GameMapSimulator* sim = session.Play();
    int deaths = 0;
    bool complete = false;
    double playTime = 0.0;
    if (sim != nullptr) {
        // Completion does not end the loop below, which still runs all o.steps iterations, so the
        // time reported here is kept for the result line.
        sim->OnComplete = [&](double t) {
            complete = true;
            playTime = t;
        };
    }
    Player* ball = session.Ball();
    bool wasDead = false;
    // Attached once play has been asked for: every event it reports belongs
    // to an iteration.
    StepObserver observer(session, o.trace && o.tiles, o.trace && o.events);
    for (int i = 0; i < o.steps; ++i) {
        observer.Begin(i);
        session.Run(1);
        const bool dead = ball != nullptr && ball->IsDead();
        // Counts changes from alive to dead, not dead steps: if the flag reads 0 1 1 0 1 after
        // five steps, deaths ends at 2, not 3.
        if (dead && !wasDead) ++deaths;
        wasDead = dead;
        if (o.trace) {
            Json line{{"step", i}};
            const Json state = BallJson(ball);
            // The ordered JSON type keeps insertion order, so step stays first, the ball's keys
            // follow and playing comes last.
            for (const auto& [k, val] : state.items()) line[k] = val;
            line["playing"] = sim != nullptr && sim->IsPlaying();
            Line(result.out, line);
            observer.End(result.out);
        }
    }
    // A run that did not complete shows the simulator's time after the last step. Without a
    // simulator the time stays 0.
    if (sim != nullptr && !complete) playTime = sim->PlayTime();
    size_t collected = 0;
    const auto& stars = session.Map().Stars();
    for (BaseTile* star : stars) {
        if (!star->Object().ActiveSelf()) ++collected;
    }
    Line(result.out, Json{{"steps", o.steps},
                          {"complete", complete},
                          {"playTime", ShortestDecimal(static_cast<float>(playTime))},
                          {"deaths", deaths},
                          {"ball", BallJson(ball)},
                          {"stars", Json{{"total", stars.size()}, {"collected", collected}}}});
    return result;
}

}  // namespace

SimulationOutput RunSimulation(const std::string& path, const SimulationOptions& options) {
    try {
        return Play(path, options);
    } catch (const std::exception& e) {
        // Starts from a fresh output: lines that Play had gathered before the exception are lost
        // with its local result, and only the error line remains.
        SimulationOutput failed;
        failed.exitCode = ExitFailure;
        failed.err = FailureLine("simulate", path + ": " + e.what());
        return failed;
    }
}

}  // namespace qv::cli
