#pragma once
// Feeds SDL events into the frame's InputState. Finger positions arrive
// normalised to the window and are scaled to its pixel size; mouse events
// that SDL makes up from touches, and touch events it makes up from the
// mouse, are skipped, so that each press is seen once. The window losing
// focus or being minimised, and the app going to the background, are
// InputState::FocusLost. Game controllers are SdlGamepads' (sdl_gamepads.h).
#include <SDL_events.h>
#include <SDL_keycode.h>

#include "engine/input/input_state.h"
#include "engine/input/key.h"

namespace qv {

// Returns true when the event was input (and fed), false for any other event.
bool FeedSdlEvent(InputState& input, const SDL_Event& event, int windowWidth, int windowHeight);

// Our key for an SDL key code; Key::Unknown for keys the game does not name.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace qv
