/*
 * Keeps the list of open SDL controllers and passes their events to GamepadKeys, which turns them
 * into key presses on InputState. Feed is the entry point: plugging in opens a handle, unplugging
 * lets go of the pad's keys and closes it, and button and axis events go on under the controller's
 * instance id. Events that mean lost focus only clear GamepadKeys' record, so they must also reach
 * the code that calls InputState::FocusLost.
 */
#include "engine/input/sdl/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"

namespace qv {

SdlGamepads::SdlGamepads() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Infof("Gamepad: no game controllers (", SDL_GetError(), ")");
}

// Handles are closed while the subsystem still runs. SDL counts subsystem starts, so it is only
// quit if this object's own start succeeded.
SdlGamepads::~SdlGamepads() {
    for (const Open& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::ButtonFromSdl(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        default: return false;
    }
}

// The negative side reaches one step further than the positive: -32768 / 32767 is just below -1,
// so it is clamped, while 32767 gives exactly 1.
float SdlGamepads::AxisValue(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }

void SdlGamepads::Add(int deviceIndex) {
    if (!started_) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Infof("Gamepad: cannot open controller ", deviceIndex, " (", SDL_GetError(), ")");
        return;
    }
    // The device index only serves to open the controller and can shift as others come and go.
    // Later events carry the instance id, so that is what gets stored.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool known = std::any_of(pads_.begin(), pads_.end(), [id](const Open& pad) { return pad.id == id; });
    if (known) {
        // Opened twice (announced at start and again): the handle is counted, close the extra.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Infof("Gamepad: ", name != nullptr ? name : "a controller", " connected");
    pads_.push_back({id, controller});
}

void SdlGamepads::Remove(SDL_JoystickID id, InputState& input) {
    // Done before the lookup, so keys the pad held are let go even if no open handle is found for
    // the id.
    keys_.RemovePad(id, input);
    const auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Open& pad) { return pad.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Log::Info("Gamepad: a controller was disconnected");
}

bool SdlGamepads::Feed(InputState& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in `which` for this event, but an instance id in the removal
            // event below.
            Add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button{};
            if (ButtonFromSdl(event.cbutton.button, button)) {
                keys_.Button(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN, input);
            }
            // Buttons without a key count as handled too, as do the other axes below.
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                keys_.Axis(event.caxis.which, PadAxis::LeftX, AxisValue(event.caxis.value), input);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                keys_.Axis(event.caxis.which, PadAxis::LeftY, AxisValue(event.caxis.value), input);
            }
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                keys_.Forget();
            }
            // False although the record was cleared, so that the caller still offers the event to
            // FeedSdlEvent, which releases the keys themselves.
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            keys_.Forget();
            return false;
        default:
            return false;
    }
}

}  // namespace qv
