/*
 * Loads a document into the caller's session, plays it under the key script one step at a time and
 * fills the outcome as far as it gets, so an early return leaves the later fields at their
 * defaults.
 */
#include "play/route_check.h"

#include <algorithm>
#include <exception>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/input_script.h"
#include "play/play_session.h"

namespace qv {

RouteOutcome PlayRoute(PlaySession& session, const Tiled& document, const std::string* keys, int maxSteps) {
    RouteOutcome out;
    try {
        session.Load(document);
    } catch (const std::exception&) {
        return out;
    }
    out.loaded = true;
    if (keys != nullptr) {
        const InputScript script = InputScript::Parse(*keys);
        session.SetScript(script);
        int last = 0;
        for (const KeyEvent& e : script.Events()) last = std::max(last, e.step);
        // With the last key at step 150 the run ends at step 1950 at the latest; a script without
        // events gets 1800 steps.
        maxSteps = std::min(maxSteps, last + AfterLastKeySteps);
    }
    GameMapSimulator* sim = session.Play();
    out.hasStart = session.Ball() != nullptr;
    out.stars = session.Map().Stars().size();
    if (keys == nullptr || sim == nullptr || !out.hasStart || out.stars == 0) return out;
    bool complete = false;
    double playTime = 0.0;
    sim->OnComplete = [&complete, &playTime](double t) {
        complete = true;
        playTime = t;
    };
    while (out.steps < maxSteps && !complete) {
        session.Run(1);
        ++out.steps;
    }
    // The handler refers to this call's locals, and the session outlives the call.
    sim->OnComplete = nullptr;
    size_t collected = 0;
    for (BaseTile* star : session.Map().Stars()) {
        if (!star->Object().ActiveSelf()) ++collected;
    }
    out.cleared = complete && collected == out.stars;
    if (out.cleared) out.playTime = playTime;
    return out;
}

}  // namespace qv
