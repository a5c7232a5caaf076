#pragma once
// The ball's input read from the engine's frame input state (the desktop
// window and any other feed of InputState): its touches (the left mouse
// button among them) and the left/right arrow edges. The window supplies the
// screen-to-world mapping of its game camera: the world x of a screen x, and
// the world x of the view's horizontal middle (view point (0.5, 0)).
//
// Header-only over InputState's queries; a program that uses it links the
// engine's input library.
#include <functional>
#include <utility>

#include "ball/control_input.h"
#include "engine/input/input_state.h"

namespace qv {

class InputStateControlSource : public IControlInputSource {
public:
    using ScreenToWorldX = std::function<float(float screenX)>;
    using MiddleX = std::function<float()>;

    InputStateControlSource(const InputState& input, ScreenToWorldX toWorldX, MiddleX middleWorldX)
        : input_(&input), toWorldX_(std::move(toWorldX)), middleWorldX_(std::move(middleWorldX)) {}

    const ControlInput& Current() override {
        built_.touches.clear();
        for (const qv::Touch& t : input_->Touches()) built_.touches.push_back({t.position.x, PhaseOf(t.phase)});
        built_.leftPressed = input_->GetKeyDown(Key::Left);
        built_.leftReleased = input_->GetKeyUp(Key::Left);
        built_.rightPressed = input_->GetKeyDown(Key::Right);
        built_.rightReleased = input_->GetKeyUp(Key::Right);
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
    const InputState* input_;
    ScreenToWorldX toWorldX_;
    MiddleX middleWorldX_;
    ControlInput built_;
};

}  // namespace qv
