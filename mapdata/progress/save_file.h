#pragma once
// The progress file's shared names: a level's grades (SaveFile::Level), the
// difficulty codes, the file names. The progress itself is a Progress
// (progress.h) held by its owner — the game's shell, bound to the user data
// folder; a test; the server checking a progress text — so no process-wide
// progress exists.
#include <string_view>

#include "mapdata/progress/progress_data.h"

namespace qv {

struct SaveFile {
    using Data = ProgressData;

    // One level's grades as the level and world lists show them.
    struct Level {
        bool skip = false;
        bool easy = false;
        bool hard = false;
        bool isUnlock = false;

        bool isPerfect() const { return easy && hard; }
        bool isComplete() const { return skip || easy || hard; }
        bool operator==(const Level&) const = default;
    };

    // Difficulty codes of Progress::SetLevelComplete: the flag bit each one sets.
    static constexpr int Skip = 0;
    static constexpr int Easy = 1;
    static constexpr int Hard = 2;
    static constexpr int LevelsPerWorld = 21;
    static constexpr std::string_view FileName = "data.dat";
    static constexpr std::string_view DummyFileName = "dummy.dat";
};

}  // namespace qv
