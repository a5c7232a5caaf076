#!/usr/bin/env bash
# Redraws the screenshots of the bundled levels with the game itself:
#   docs/screenshots/make.sh [BUILD_DIR]   (default build/release)
# Each level replays its recorded solution (the "solution" line of its source
# in assets/Levels) and the frame named here is saved. No display is needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
game="$build/apps/quorvel"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

shot() {  # level frame file [extra arguments]
  local level=$1 frame=$2 file=$3
  shift 3
  local solution
  solution=$(sed -n 's/^solution //p' "assets/Levels/$level.txt" | tr '\n' ' ')
  "$game" play "assets/Levels/$level.json" --keys "$solution" --screenshot "docs/screenshots/$file" \
    --after "$frame" --mute "$@"
}

shot Sample 290 sample.png
shot Sample 575 sample-complete.png
shot Looks 250 looks.png
shot Gallery 140 gallery.png
shot Sample 140 sample-phone.png --size 800x360
shot Sample 140 sample-portrait.png --size 360x800
shot Gallery 140 gallery-phone.png --size 800x360
# The start overlay, as the game opens.
"$game" play assets/Levels/Sample.json --screenshot docs/screenshots/sample-start.png --after 10 --mute --size 800x360
# The colour-blind symbols over the gallery at 800x360, 1280x720 and 360x800:
# the setting has no command-line switch, so the play shell's test draws them.
QUORVEL_SCREENSHOT_DIR=docs/screenshots "$build/game/quorvel_game_tests" \
  --gtest_filter='ColourBlindTest.GalleryShowsSymbolsAtEveryWindowSize' >/dev/null
# Every scene and window of the game's interface at 1280x720 and 800x360, in
# English and Korean (<scene>-<W>x<H>-<en|ko>.png): the screens test walks
# the whole game offscreen and saves each one.
QUORVEL_SCREENSHOT_DIR=docs/screenshots "$build/game/quorvel_game_tests" \
  --gtest_filter='Windows/ShellScreens.*' >/dev/null
