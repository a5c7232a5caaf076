#pragma once
// The start-up loads, in their fixed order, once per shell: the ad service,
// the object catalogue, the map preview tiles, the world list, the effect
// templates, the settings, the contact dispatcher, the progress handed over
// by the device, the progress file, the server login and the patch notes.
// The owner adds each step (a name and what it runs) in that order; Run
// runs them one after the other, each timed, and a second Run does nothing.
//
// A step says whether it succeeded. Only the steps marked as gating (the
// catalogue, the world list, the effect templates) hold the splash: when one
// of them fails, start-up has failed and the splash shows why instead of
// waiting for ever. The others (login, patch notes, ads) fail on their own.
#include <functional>
#include <string>
#include <vector>

namespace qv {

class Init {
public:
    enum class Gate { No, Yes };
    struct Phase {
        std::string name;
        double milliseconds = 0.0;
        bool ok = true;
        bool gates = false;
    };

    // `clock`: seconds since some fixed moment (the phases' timing).
    explicit Init(std::function<double()> clock = {});

    // Adds the next step; true means it succeeded.
    void Add(std::string name, std::function<bool()> run, Gate gate = Gate::No);
    // Runs every step once, in order; later calls do nothing.
    void Run();

    // Every step has run (the loads were started and the gating ones ended).
    bool IsDone() const { return done_; }
    // A gating step failed; Failure() names it.
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::vector<Phase>& Phases() const { return phases_; }
    // "catalogue 12.3 ms, world list 0.4 ms, ..." for the log and the bench.
    std::string Summary() const;

    // The target frame rate from the display's refresh rate: at most 120,
    // at least 60; 60 when the display could not be asked.
    static int TargetFrameRate(int refreshHz, bool queryOk = true);

private:
    struct Step {
        std::string name;
        std::function<bool()> run;
        bool gates;
    };
    std::function<double()> clock_;
    std::vector<Step> steps_;
    std::vector<Phase> phases_;
    std::string failure_;
    bool ran_ = false;
    bool done_ = false;
};

}  // namespace qv
