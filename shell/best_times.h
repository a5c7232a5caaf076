#pragma once
// The player's best clear time of each classic level and difficulty, kept in
// "best_times.json" in the player's folder:
//
//   {"version": 1, "classic": {"1-3-2": 12.34, ...}}   world-level-difficulty
//
// Only clears played at full game speed count: a clear with the assist
// setting on is never a best time. Every new best is written through at once
// (atomically: a crash keeps the previous file). A file that cannot be read
// as best times is logged and set aside as "best_times.json.bad"; the times
// start empty and nothing else is lost.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "mapdata/campaign/world.h"

namespace qv {

class BestTimes {
public:
    static constexpr const char* FileName = "best_times.json";

    // Empty folder: kept in memory only.
    explicit BestTimes(std::filesystem::path folder = {});

    // Reads the file (once; later calls do nothing).
    void Open();
    std::optional<double> Get(const World::Target& level) const;
    // Keeps `seconds` when it beats the best so far and the clear was at
    // full speed; true when it became the new best.
    bool Record(const World::Target& level, double seconds, int speedPercent = 100);
    // The last write failed (the times stay in memory; the next best writes
    // them all again).
    bool WriteFailed() const { return writeFailed_; }

    std::filesystem::path FilePath() const { return folder_ / FileName; }

private:
    static std::string KeyOf(const World::Target& level);
    void Write();

    std::filesystem::path folder_;
    std::map<std::string, double> times_;
    bool opened_ = false;
    bool writeFailed_ = false;
};

}  // namespace qv
