#pragma once
// A level source's recorded clear played headless in a session of its own
// (the clear is of the level alone, whatever was played before it): whether
// it collects every star, in which iteration, with which play time and how
// many deaths on the way.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::cli {

struct RecordedClear {
    bool complete = false;
    double playTime = 0.0;
    int deaths = 0;
    int steps = 0;    // the iteration in which the last star went (the budget when none)
    std::string why;  // why the source does not clear ("" when it does)
};

RecordedClear PlayRecordedClear(const std::string& assets, const std::filesystem::path& source, int budget);

// The arguments of a command that replays a manifest's clears:
// [MANIFEST] [--steps N] [--help]. Fills `manifest` and `budget`; returns
// the exit code when the command ends here (0 after --help, 1 bad usage).
std::optional<int> ReadReplayArgs(const std::vector<std::string>& args, const char* command, const char* usage,
                                  std::filesystem::path& manifest, int& budget);

}  // namespace qv::cli
