#pragma once
// Keeps the replay of the player's best clear of each classic level in the
// player's folder, as "replays/W-L-easy.replay" (or -hard) beside the
// level's map document "replays/W-L-easy.json" (the map writer's text, the
// bytes the replay names), so that `quorvel play` and the command-line tools
// can watch and check it.
//
// A clear is kept only once it has been played again headless, on a thread
// of its own with a session of its own, from its document and its key
// script, and has collected every star there too: a replay on disk always
// plays back as the clear it records.
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "mapdata/campaign/world.h"

namespace qv {

class BestClearReplays {
public:
    // `folder`: the player's folder; `assetsDir` as for a play session.
    BestClearReplays(std::filesystem::path folder, std::filesystem::path assetsDir);
    ~BestClearReplays();
    BestClearReplays(const BestClearReplays&) = delete;
    BestClearReplays& operator=(const BestClearReplays&) = delete;

    // A new best clear of `level`: its document's text, the recorded keys
    // and the play time the game counted.
    void Submit(const World::Target& level, std::string document, std::string keys, double playTime);
    // Waits for every submitted clear to be checked (and kept or not).
    void Wait();

    // Where a level's replay is kept.
    std::filesystem::path ReplayPath(const World::Target& level) const;
    std::filesystem::path DocumentPath(const World::Target& level) const;

    // The outcome of the last check, for the log and tests: empty while none ended.
    std::string LastOutcome() const;

private:
    void Check(World::Target level, std::string document, std::string keys, double playTime);

    std::filesystem::path folder_;
    std::filesystem::path assetsDir_;
    std::vector<std::future<void>> checks_;
    mutable std::mutex mutex_;
    std::string lastOutcome_;
};

}  // namespace qv
