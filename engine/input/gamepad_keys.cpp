/*
 * Turns gamepad buttons and stick movement into key presses on an InputState. Each pad's held
 * buttons and stick directions are remembered, and a change goes through Take or LetGo, which
 * count the holders of each key across all pads. The InputState hears only of the first press and
 * the last release. Pads that hold nothing are dropped from the list.
 */
#include "engine/input/gamepad_keys.h"

#include <algorithm>

#include "engine/input/input_state.h"

namespace qv {

namespace {

// The keys of an axis's negative and positive directions.
constexpr std::array<std::array<Key, 2>, 2> AxisKeys = {{{Key::Left, Key::Right}, {Key::Up, Key::Down}}};

// The direction must not be 0, which would be read as positive.
Key AxisKey(size_t axis, int8_t direction) { return AxisKeys[axis][direction < 0 ? 0 : 1]; }

// The direction an axis holds after reading `value`, given what it held.
int8_t StickDirection(int8_t held, float value) {
    if (held != 0) {
        // Held until it comes back into the dead zone (or crosses to the other side).
        if (held * value > GamepadKeys::ReleaseThreshold) return held;
        // Multiplying by the held direction lets one test serve both sides. A single reading can
        // jump from one side straight to the other.
        if (-held * value >= GamepadKeys::PressThreshold) return static_cast<int8_t>(-held);
        return 0;
    }
    if (value >= GamepadKeys::PressThreshold) return 1;
    if (value <= -GamepadKeys::PressThreshold) return -1;
    return 0;
}

}  // namespace

Key GamepadKeys::KeyOf(PadButton button) {
    switch (button) {
        case PadButton::DPadLeft: return Key::Left;
        case PadButton::DPadRight: return Key::Right;
        case PadButton::DPadUp: return Key::Up;
        case PadButton::DPadDown: return Key::Down;
        case PadButton::A: return Key::Enter;
        case PadButton::B:
        case PadButton::Start: return Key::Escape;
        case PadButton::Count: break;
    }
    return Key::Unknown;
}

// The reference points into pads_, so it must not be used after DropIfIdle or another PadOf call.
GamepadKeys::Pad& GamepadKeys::PadOf(int64_t id) {
    for (Pad& pad : pads_) {
        if (pad.id == id) return pad;
    }
    pads_.push_back(Pad{id, {}, {}});
    return pads_.back();
}

void GamepadKeys::DropIfIdle(int64_t id) {
    std::erase_if(pads_, [id](const Pad& pad) {
        return pad.id == id && std::none_of(pad.buttons.begin(), pad.buttons.end(), [](bool b) { return b; }) &&
               pad.stick[0] == 0 && pad.stick[1] == 0;
    });
}

void GamepadKeys::Take(Key key, InputState& input) {
    const auto i = static_cast<size_t>(key);
    // With D-pad left and the stick both holding Left, the count goes 1, 2 and only the first
    // sends KeyDown; KeyUp waits until both are released.
    if (holds_[i]++ == 0) input.KeyDown(key, KeySource::Gamepad);
}

void GamepadKeys::LetGo(Key key, InputState& input) {
    const auto i = static_cast<size_t>(key);
    // Keeps the count from going below zero.
    if (holds_[i] == 0) return;
    if (--holds_[i] == 0) input.KeyUp(key, KeySource::Gamepad);
}

void GamepadKeys::Button(int64_t pad, PadButton button, bool down, InputState& input) {
    const auto b = static_cast<size_t>(button);
    if (b >= ButtonCount) return;
    Pad& p = PadOf(pad);
    // A repeated event changes no count. PadOf may just have added the pad for it, so an idle one
    // is dropped again.
    if (p.buttons[b] == down) {
        DropIfIdle(pad);
        return;
    }
    p.buttons[b] = down;
    if (down) {
        Take(KeyOf(button), input);
    } else {
        LetGo(KeyOf(button), input);
        DropIfIdle(pad);
    }
}

void GamepadKeys::Axis(int64_t pad, PadAxis axis, float value, InputState& input) {
    const auto a = static_cast<size_t>(axis);
    if (a >= 2) return;
    Pad& p = PadOf(pad);
    const int8_t held = p.stick[a];
    const int8_t now = StickDirection(held, std::clamp(value, -1.0f, 1.0f));
    if (now != held) {
        p.stick[a] = now;
        // The old key is released before the new one is taken, so on a direct crossing Left goes
        // up before Right goes down.
        if (held != 0) LetGo(AxisKey(a, held), input);
        if (now != 0) Take(AxisKey(a, now), input);
    }
    // Even a reading inside the dead zone adds a pad through PadOf; this removes it.
    DropIfIdle(pad);
}

void GamepadKeys::RemovePad(int64_t pad, InputState& input) {
    for (const Pad& p : pads_) {
        if (p.id != pad) continue;
        // Releases through the counts, so a key that another pad also holds stays down.
        for (size_t b = 0; b < ButtonCount; ++b) {
            if (p.buttons[b]) LetGo(KeyOf(static_cast<PadButton>(b)), input);
        }
        for (size_t a = 0; a < 2; ++a) {
            if (p.stick[a] != 0) LetGo(AxisKey(a, p.stick[a]), input);
        }
    }
    // Erased after the loop, since erasing inside it would break the iteration.
    std::erase_if(pads_, [pad](const Pad& p) { return p.id == pad; });
}

// Sends no KeyUp. A later release of a button held before this call finds it already up and is
// ignored.
void GamepadKeys::Forget() {
    pads_.clear();
    holds_.fill(0);
}

}  // namespace qv
