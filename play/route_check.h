#pragma once
// Plays a key script on a map document headless and tells whether it clears
// it: the check behind a recorded clear (an author's route, a player's best
// time). The session is the caller's, so a thread that checks many routes
// reuses one.
#include <string>

#include "mapdata/tiled.h"

namespace qv {

class PlaySession;

struct RouteOutcome {
    bool loaded = false;    // the game's loader took the document
    bool hasStart = false;  // it has a ball start
    size_t stars = 0;
    bool cleared = false;    // every star collected, the level complete
    double playTime = 0.0;   // the clear's play time in seconds (when cleared)
    int steps = 0;           // physics steps run
};

// `keys` null: the document is only loaded and looked at. At most `maxSteps`
// steps are run, and no more than AfterLastKeySteps past the script's last
// key: a route that has not cleared half a minute after its last key never
// will, so a bad one costs little to refuse.
RouteOutcome PlayRoute(PlaySession& session, const Tiled& document, const std::string* keys, int maxSteps);

inline constexpr int AfterLastKeySteps = 60 * 30;

}  // namespace qv
