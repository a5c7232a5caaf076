#pragma once
// Finds a key script that clears a level: a beam search over plans of held
// keys. A plan is a list of moves, each held for a fixed number of
// iterations (nothing, left, right, or a double tap of left or right that
// stays held); every candidate plan is played from the level's start in a
// session of its own thread (a run is a pure function of the document and
// the keys, so no state needs copying). Plans that die are dropped; the
// others are ranked by stars collected, then by the walking distance over
// the grid's open cells from the ball to the nearest star left, and only
// the best of each (cell, heading, stars) survive into the next round.
#include <cstdint>
#include <string>

#include "mapdata/tiled.h"

namespace qv::cli {

struct SolverOptions {
    int beam = 64;          // plans kept each round
    int segment = 10;       // iterations a move is held
    int maxSteps = 6000;    // the longest plan, in iterations
    double seconds = 120;   // the search's time budget
    int jobs = 4;           // threads playing candidates
};

struct SolverResult {
    bool solved = false;
    std::string keys;       // the clearing script (or the best plan's, when not solved)
    int steps = 0;          // the iteration in which the level was cleared
    double playTime = 0.0;
    int starsTotal = 0;
    int starsCollected = 0; // of the best plan
    long long candidates = 0;
    int rounds = 0;
};

// `assetsDir` as for PlaySession. Throws std::runtime_error when the session
// cannot start or the document cannot be played.
SolverResult SolveLevel(const std::string& assetsDir, const Tiled& document, const SolverOptions& options);

// The recorded clear `keys` made calmer: presses (with their releases) and
// releases are dropped one at a time while the level still clears, at most
// a second later than with `keys`. Not solved when `keys` does not clear the
// level within options.maxSteps iterations.
SolverResult CalmClear(const std::string& assetsDir, const Tiled& document, const std::string& keys,
                       const SolverOptions& options);

}  // namespace qv::cli
