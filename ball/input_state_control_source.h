#pragma once
// The ball's input read from the engine's frame input state (the desktop
// window and any other feed of InputState): its touches (the left mouse
// button among them) and the left/right arrow edges. The window supplies the
// screen-to-world mapping of its game camera: the world x of a screen x, and
// the world x of the view's horizontal middle (view point (0.5, 0)).
//
// A and D steer like the left and right arrows. Touches that the interface
// claims (a finger that went down on a button over the field) are not the
// ball's: the claim test is asked once per touch, when it goes down.
//
// Header-only over InputState's queries; a program that uses it links the
// engine's input library.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ball/control_input.h"
#include "engine/input/input_state.h"

namespace qv {

class InputStateControlSource : public IControlInputSource {
public:
    using ScreenToWorldX = std::function<float(float screenX)>;
    using MiddleX = std::function<float()>;
    // Whether a touch going down at this screen point belongs to the interface.
    using Claimed = std::function<bool(Vec2 screen)>;

    InputStateControlSource(const InputState& input, ScreenToWorldX toWorldX, MiddleX middleWorldX)
        : input_(&input), toWorldX_(std::move(toWorldX)), middleWorldX_(std::move(middleWorldX)) {}

    void SetClaimed(Claimed claimed) { claimed_ = std::move(claimed); }

    const ControlInput& Current() override {
        built_.touches.clear();
        for (const qv::Touch& t : input_->Touches()) {
            if (IsClaimed(t)) continue;
            built_.touches.push_back({t.position.x, PhaseOf(t.phase)});
        }
        const InputState& in = *input_;
        // A key pair steers as one: its press when the first of the two goes
        // down, its release when the last one comes up.
        built_.leftPressed = Pressed(in, Key::Left, Key::A);
        built_.leftReleased = Released(in, Key::Left, Key::A);
        built_.rightPressed = Pressed(in, Key::Right, Key::D);
        built_.rightReleased = Released(in, Key::Right, Key::D);
        return built_;
    }
    float WorldX(float screenX) const override { return toWorldX_ ? toWorldX_(screenX) : screenX; }
    float MiddleWorldX() const override { return middleWorldX_ ? middleWorldX_() : 0.0f; }

    static ControlPhase PhaseOf(TouchPhase phase) {
        switch (phase) {
            case TouchPhase::Began: return ControlPhase::Began;
            case TouchPhase::Moved: return ControlPhase::Moved;
            case TouchPhase::Stationary: return ControlPhase::Stationary;
            case TouchPhase::Ended: return ControlPhase::Ended;
            case TouchPhase::Canceled: return ControlPhase::Canceled;
        }
        return ControlPhase::Canceled;
    }

private:
    static bool Pressed(const InputState& in, Key a, Key b) {
        return (in.GetKeyDown(a) && !(in.GetKey(b) && !in.GetKeyDown(b))) ||
               (in.GetKeyDown(b) && !in.GetKeyDown(a) && !in.GetKey(a));
    }
    static bool Released(const InputState& in, Key a, Key b) {
        return (in.GetKeyUp(a) || in.GetKeyUp(b)) && !in.GetKey(a) && !in.GetKey(b);
    }
    bool IsClaimed(const qv::Touch& t) {
        const auto it = std::find(claimedIds_.begin(), claimedIds_.end(), t.id);
        if (t.phase == TouchPhase::Began && it == claimedIds_.end() && claimed_ && claimed_(t.position)) {
            claimedIds_.push_back(t.id);
            return true;
        }
        if (it == claimedIds_.end()) return false;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) claimedIds_.erase(it);
        return true;
    }

    const InputState* input_;
    Claimed claimed_;
    std::vector<int64_t> claimedIds_;
    ScreenToWorldX toWorldX_;
    MiddleX middleWorldX_;
    ControlInput built_;
};

}  // namespace qv
