/*
 * Runs the start-up steps one after the other inside the call to Run and records each one's time
 * and outcome as a Phase. Steps must be added before Run, because a later one is stored but not
 * run. A step that fails, by returning false or by throwing a std::exception, does not stop those
 * after it.
 */
#include "shell/init.h"

#include <algorithm>
#include <cstdio>

#include "engine/log/log.h"

namespace qv {

Init::Init(std::function<double()> clock) : clock_(std::move(clock)) {}

void Init::Add(std::string name, std::function<bool()> run, Gate gate) {
    steps_.push_back(Step{std::move(name), std::move(run), gate == Gate::Yes});
}

void Init::Run() {
    if (ran_) return;
    ran_ = true;
    for (const Step& step : steps_) {
        const double start = clock_ ? clock_() : 0.0;
        bool ok = false;
        try {
            // A step without a function counts as a success.
            ok = step.run ? step.run() : true;
        } catch (const std::exception& e) {
            Log::Error("start-up: " + step.name + " failed: " + e.what());
        }
        const double end = clock_ ? clock_() : 0.0;
        phases_.push_back(Phase{step.name, (end - start) * 1000.0, ok, step.gates});
        // Only the first gating failure is kept for Failure(); a later one is logged as a warning.
        if (!ok && step.gates && failure_.empty()) {
            failure_ = step.name;
            Log::Error("start-up: " + step.name + " could not be loaded; the game cannot start");
        } else if (!ok) {
            Log::Warning("start-up: " + step.name + " is not available");
        }
    }
    done_ = true;
}

std::string Init::Summary() const {
    std::string out;
    for (const Phase& p : phases_) {
        if (!out.empty()) out += ", ";
        char ms[32];
        std::snprintf(ms, sizeof ms, " %.1f ms", p.milliseconds);
        out += p.name;
        out += ms;
        if (!p.ok) out += " (failed)";
    }
    return out;
}

int Init::TargetFrameRate(int refreshHz, bool queryOk) {
    if (!queryOk) return 60;
    // For example 144 gives 120, 90 stays 90 and 50 gives 60.
    return std::max(60, std::min(refreshHz, 120));
}

}  // namespace qv
