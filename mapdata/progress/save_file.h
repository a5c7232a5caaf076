#pragma once
// The player's progress file as the game's screens reach it: static entry
// points that act on the process's own progress (a Progress, progress.h),
// the way Prefs::Default() holds the process's preferences. The game binds it
// to the user data folder at start-up:
//
//   SaveFile::Bind(ProgressLocation::Desktop(bridge));
//   SaveFile::Open();
//   SaveFile::SetLevelComplete(1, 3, 2);   // world 1, level 3, hard
//
// Until bound it holds progress in memory only. Code that runs levels of its
// own (tests, the server checking a progress text) holds its own Progress and
// never touches this one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "mapdata/progress/progress_data.h"

namespace qv {

class Progress;
struct ProgressLocation;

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

    // Difficulty codes of SetLevelComplete: the flag bit each one sets.
    static constexpr int Skip = 0;
    static constexpr int Easy = 1;
    static constexpr int Hard = 2;
    static constexpr int LevelsPerWorld = 21;
    static constexpr std::string_view FileName = "data.dat";
    static constexpr std::string_view DummyFileName = "dummy.dat";

    // The process's progress.
    static Progress& Default();
    // Rebinds it to `location`, discarding what it held (not yet read).
    static Progress& Bind(const ProgressLocation& location);

    static void Open();
    static void SetLevelComplete(int32_t world, int32_t level, int difficult);
    static Level GetLevel(int32_t world, int32_t level);
    static bool GetUnlockLevel(int32_t world, int32_t level);
    static std::string ToString();
    // Empty on success, else why the text was refused (progress unchanged).
    static std::string Set(std::string_view text);
    static bool Write();
    static std::filesystem::path FilePath();
    static std::filesystem::path DummyFilePath();
};

}  // namespace qv
