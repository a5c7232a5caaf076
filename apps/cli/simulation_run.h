#pragma once
// One map played headless for `simulate`: everything the command prints for
// it, produced into a buffer so that maps run on several threads print in
// argument order, byte for byte what a run of that map alone prints.
#include <string>

#include "play/input_script.h"

namespace qv::cli {

struct SimulationOptions {
    std::string keys;  // the key script, already checked
    int steps = 3000;
    bool trace = false;
    bool tiles = false;   // with trace: one line per tile and spawned object each iteration
    bool events = false;  // with trace: one line per effect, cue and ball contact each iteration
};

struct SimulationOutput {
    int exitCode = 0;  // 0 ran, 2 the document cannot be read or played
    std::string out;   // standard output
    std::string err;   // standard error
};

// Reads, loads and plays the document at `path`; never throws.
SimulationOutput RunSimulation(const std::string& path, const SimulationOptions& options);

}  // namespace qv::cli
