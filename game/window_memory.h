#pragma once
// The window's size and fullscreen state kept in the player's preferences
// from one run to the next ("WindowWidth", "WindowHeight", "Fullscreen").
// What the command line says wins over what was kept; a screenshot run
// neither reads nor keeps them, so that its image has the size asked for.
#include "engine/prefs/prefs.h"
#include "game/game_options.h"
#include "game/game_platform.h"

namespace qv {

// The options with the kept window applied: the kept size unless one was
// given (a kept size outside 64..8192 is ignored); fullscreen when given, or
// when kept and no size was given (--windowed asks for a window).
GameOptions RecallWindow(const Prefs& prefs, GameOptions options);

// Keeps the window as it was left: fullscreen or not, and the size when it
// was a window (a fullscreen window keeps the size it had before).
void RememberWindow(Prefs& prefs, const WindowPlacement& placement);

}  // namespace qv
