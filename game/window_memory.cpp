/*
 * Moves the window's size and fullscreen flag between Prefs and GameOptions, with the same size
 * limits both ways, so a size that is written can be read back.
 */
#include "game/window_memory.h"

namespace qv {

namespace {

constexpr int MinSide = 64;
constexpr int MaxSide = 8192;

bool Fits(int side) { return side >= MinSide && side <= MaxSide; }

}  // namespace

GameOptions RecallWindow(const Prefs& prefs, GameOptions options) {
    if (!options.screenshot.empty()) return options;
    if (!options.sizeGiven) {
        const int width = prefs.GetInt("WindowWidth", 0);
        const int height = prefs.GetInt("WindowHeight", 0);
        // Both sides must fit or neither is used: a kept 900x9000 leaves the options' own size
        // untouched.
        if (Fits(width) && Fits(height)) {
            options.width = width;
            options.height = height;
        }
    }
    // A size given asks for a window of that size.
    if (!options.sizeGiven && prefs.GetInt("Fullscreen", 0) != 0) options.fullscreen = true;
    return options;
}

void RememberWindow(Prefs& prefs, const WindowPlacement& placement) {
    // Written before the early return, so the flag is updated even when the size is not.
    prefs.SetInt("Fullscreen", placement.fullscreen ? 1 : 0);
    if (placement.fullscreen || !Fits(placement.width) || !Fits(placement.height)) return;
    prefs.SetInt("WindowWidth", placement.width);
    prefs.SetInt("WindowHeight", placement.height);
}

}  // namespace qv
