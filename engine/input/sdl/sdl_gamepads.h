#pragma once
// The desktop's game controllers: opened as they are plugged in (and those
// there at the start, which SDL announces as plugged in), closed as they go,
// and their buttons and left stick fed into the frame's InputState as keys
// through GamepadKeys (d-pad and stick: arrows, A: Enter, B and Start:
// Escape). Losing the window's focus forgets what the pads held, as
// InputState lets go of every key then.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <vector>

#include "engine/input/gamepad_keys.h"
#include "engine/input/input_state.h"

namespace qv {

class SdlGamepads {
public:
    // Starts SDL's game controller system (logged, and no pads, when it will not).
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Handles controller events (true) and notes focus loss (false: that is
    // for FeedSdlEvent too); any other event is left alone (false).
    bool Feed(InputState& input, const SDL_Event& event);

    size_t OpenPads() const { return pads_.size(); }

    // The button of ours for an SDL controller button; false for the others.
    static bool ButtonFromSdl(Uint8 button, PadButton& out);
    // An SDL axis value (-32768..32767) as -1..1.
    static float AxisValue(Sint16 value);

private:
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id, InputState& input);

    bool started_ = false;
    std::vector<Open> pads_;
    GamepadKeys keys_;
};

}  // namespace qv
