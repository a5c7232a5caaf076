#pragma once
// The game program: `quorvel` opens the bundled sample level, `quorvel play
// MAP.json` any map document, in a resizable window (1280 × 720 unless told).
//
//   quorvel play MAP.json [--screenshot FILE --after N] [--keys SCRIPT]
//                         [--windowed WxH] [--fullscreen] [--mute] [--lang CODE]
//                         [--data-dir DIR] [--assets DIR] [--generated DIR]
//   quorvel --help | --version
//
// --screenshot writes a PNG of frame N (default 60) and exits; such a run
// steps fixed 0.02 s frames, so the picture does not depend on the machine,
// and draws offscreen when no window can open (no display at all).
// --keys replays arrow-key presses and releases as `quorvel-cli simulate`
// does ("10:+R 60:-R", frames counted from play start): no start overlay and
// fixed 0.02 s frames, so a level's recorded solution plays out on screen
// exactly as in the headless run. Esc closes the window, F11 toggles
// fullscreen, R restarts.
//
// The window opens at the size and fullscreen state it had when the game last
// closed (kept in the preferences) unless the command line says otherwise; a
// played window is drawn by the accelerated renderer where there is one, a
// screenshot always in software. The content folders are found from the
// program's own folder (engine/assets/content_folders.h) unless given.
//
// Exit codes: 0 ran (or printed --help or --version), 1 bad usage, no window
// or no content folder, 2 a document that cannot be read or is larger than
// the game map holds.
//
// A run is made of: the command line read into options (game_options.h), the
// map document read (play_document.h), the platform opened (game_platform.h:
// window, renderer, sound), the play shell (play_shell.h) and the frame loop
// (frame_loop.h). The player's preferences are bound to the data folder
// (--data-dir, else the user data folder) for the whole run and saved when it
// ends.
#include "game/game_options.h"

namespace qv {

// Runs the game with `options`, looking for the content folders left empty;
// returns the exit code.
int RunGame(const GameOptions& options);

// main() of the program.
int GameMain(int argc, char** argv);

}  // namespace qv
