/*
 * Turns per-step input reports into a script such as "0:+R 57:-R". After Begin, OnStepInput only
 * tracks held keys until playing_ answers true; from then on it numbers each report and hands it
 * to Apply, which keeps presses and releases paired per side and writes them through Add.
 */
#include "shell/clear_recorder.h"

#include <utility>

namespace qv {

namespace {
constexpr char kKeys[2] = {'L', 'R'};
}  // namespace

void ClearRecorder::Begin(std::function<bool()> playing) {
    playing_ = std::move(playing);
    active_ = true;
    anchored_ = false;
    step_ = 0;
    held_[0] = held_[1] = false;
    waiting_[0] = waiting_[1] = false;
    script_.clear();
}

void ClearRecorder::Stop() { active_ = false; }

void ClearRecorder::Add(int64_t step, char sign, size_t side) {
    if (!script_.empty()) script_.push_back(' ');
    script_.append(std::to_string(step));
    script_.push_back(':');
    script_.push_back(sign);
    script_.push_back(kKeys[side]);
}

void ClearRecorder::Apply(int64_t step, Taken taken, size_t side) {
    switch (taken) {
        case Taken::Down:
        case Taken::DoubleDown:
            // A press while the script holds the key: let go first, in the
            // same iteration (the frame reads the release, then the press).
            if (held_[side]) Add(step, '-', side);
            Add(step, '+', side);
            held_[side] = true;
            break;
        case Taken::Move:
            // A move without a recorded press counts as the press, so the script still holds the
            // key.
            if (!held_[side]) Add(step, '+', side);
            held_[side] = true;
            break;
        case Taken::Up:
            if (held_[side]) Add(step, '-', side);
            held_[side] = false;
            break;
        case Taken::None: break;
    }
}

void ClearRecorder::OnStepInput(Taken taken, int32_t direction) {
    if (!active_) return;
    const size_t side = direction > 0 ? 1 : 0;
    if (!anchored_) {
        if (!(playing_ && playing_())) {
            // Still at the start overlay: only what is held counts.
            if (taken == Taken::Up) waiting_[side] = false;
            if (taken == Taken::Down || taken == Taken::DoubleDown || taken == Taken::Move) waiting_[side] = true;
            return;
        }
        // The report that finds play started is itself iteration 1: with left waiting and an Up
        // arriving now, the script reads "0:+L 1:-L".
        anchored_ = true;
        for (size_t s = 0; s < 2; ++s) {
            if (waiting_[s]) Apply(0, Taken::Down, s);
        }
        step_ = 1;
    }
    Apply(step_, taken, side);
    // Reports of Taken::None count too, so the numbering relies on one report per physics step.
    ++step_;
}

}  // namespace qv
