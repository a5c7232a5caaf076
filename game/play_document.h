#pragma once
// The map document a run plays, read and checked before any window opens: a
// document that cannot be read, is not a map document or is larger than the
// game map holds ends the run with exit code 2.
#include <filesystem>
#include <string>

#include "mapdata/tiled.h"

namespace qv {

struct GameOptions;

// The exit code of a map document that cannot be played.
inline constexpr int GameDocumentExit = 2;

struct PlayDocument {
    std::filesystem::path path;
    Tiled document;
    // The file's stem, shown on the start overlay and in the window's title.
    std::string title;
    // With --replay: the replay's key script (checked against the document's
    // bytes and the engine settings).
    bool replayed = false;
    std::string replayKeys;
};

// Reads the options' map (the sample level when none is given) and the
// replay file when one is given. 0 when it can be played; otherwise
// GameDocumentExit with the reason in `error` ("quorvel: cannot read PATH",
// "quorvel: PATH: REASON"), also for a replay that is not one or was
// recorded on other bytes or engine settings.
int ReadPlayDocument(const GameOptions& options, PlayDocument& out, std::string& error);

}  // namespace qv
