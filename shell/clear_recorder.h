#pragma once
// Records the play of a level as a key script, from what the ball took from
// its input each physics step (the keyboard, a gamepad or fingers alike), so
// that a clear can be kept as a replay and played again headless.
//
// Steps are counted as a headless run counts its iterations: the last step
// before the simulator starts play (while the start overlay was up) is
// iteration 0, and every step after it one more, through deaths and their
// restarts; a pause runs no steps. A key held down while the overlay was up
// is pressed at iteration 0.
#include <cstdint>
#include <functional>
#include <string>

#include "ball/control_recorder.h"

namespace qv {

class ClearRecorder : public IControlRecorder {
public:
    // Starts a new recording; `playing` tells whether the simulator plays.
    void Begin(std::function<bool()> playing);
    // Ends the recording; the script stays.
    void Stop();
    bool Recording() const { return active_; }

    void OnStepInput(Taken taken, int32_t direction) override;

    // The key script recorded so far (the form of a replay's keys).
    const std::string& Script() const { return script_; }

private:
    void Add(int64_t step, char sign, size_t side);
    void Apply(int64_t step, Taken taken, size_t side);

    std::function<bool()> playing_;
    bool active_ = false;
    bool anchored_ = false;
    int64_t step_ = 0;                   // the iteration of the next report, once anchored
    bool held_[2] = {false, false};      // left, right: held in the script
    bool waiting_[2] = {false, false};   // held while the overlay was up
    std::string script_;
};

}  // namespace qv
