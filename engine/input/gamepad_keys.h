#pragma once
// Gamepads as keys: the d-pad and the left stick steer (Left, Right, Up,
// Down), A confirms (Enter), B and Start go back (Escape). Each pad is known
// by the platform's id for it; several pads, and the d-pad and stick of one
// pad, may hold the same key: it goes down through InputState (as
// KeySource::Gamepad) when the first of them takes it and up when the last
// lets go. The keyboard holds keys apart from this (see InputState).
//
// The stick reads -1..1 per axis (x right, y down). A direction is taken
// when the axis passes PressThreshold and let go only when it comes back
// inside ReleaseThreshold, so a stick resting near the edge does not chatter;
// inside ReleaseThreshold is the dead zone.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/key.h"

namespace qv {

class InputState;

enum class PadButton : uint8_t { DPadLeft, DPadRight, DPadUp, DPadDown, A, B, Start, Count };
enum class PadAxis : uint8_t { LeftX, LeftY };

class GamepadKeys {
public:
    static constexpr float PressThreshold = 0.5f;
    static constexpr float ReleaseThreshold = 0.3f;

    // The key a button stands for.
    static Key KeyOf(PadButton button);

    void Button(int64_t pad, PadButton button, bool down, InputState& input);
    // `value`: the axis's position, -1..1 (clamped).
    void Axis(int64_t pad, PadAxis axis, float value, InputState& input);
    // The pad went away: what it held is let go.
    void RemovePad(int64_t pad, InputState& input);
    // Forgets what every pad holds without key edges (focus was lost, and
    // InputState has let go of every key already).
    void Forget();

    // Pads that hold something now.
    size_t PadsHolding() const { return pads_.size(); }

private:
    static constexpr size_t ButtonCount = static_cast<size_t>(PadButton::Count);
    struct Pad {
        int64_t id = 0;
        std::array<bool, ButtonCount> buttons{};
        // Per axis: -1, 0 or +1, the direction the stick holds.
        std::array<int8_t, 2> stick{};
    };

    Pad& PadOf(int64_t id);
    void Take(Key key, InputState& input);
    void LetGo(Key key, InputState& input);
    void DropIfIdle(int64_t id);

    std::vector<Pad> pads_;
    std::array<uint16_t, KeyCount> holds_{};
};

}  // namespace qv
