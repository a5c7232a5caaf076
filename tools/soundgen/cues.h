#pragma once
// The game's sound cues and its music loop, synthesised.

#include <optional>
#include <string>
#include <vector>

#include "tools/soundgen/wav.h"

namespace qv::sound {

// The cue names, as the game plays them: "Button", "Error", "Cancel",
// "Star", "Die", "Collision", "Beep", "Jump", "ShowUp".
const std::vector<std::string>& CueNames();

// The cue of that name; empty for an unknown name.
std::optional<Pcm> RenderCue(const std::string& name);

// Length of the music loop in seconds (a whole number of bars).
double MusicLoopSeconds();
// The music loop: bass, lead, arpeggio and drums; its end joins its start
// without a click.
Pcm RenderMusicLoop();

}  // namespace qv::sound
