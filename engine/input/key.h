#pragma once
// Keys the game and its tools read, independent of the platform's key codes
// (engine/input/sdl maps SDL's codes onto these).
#include <cstddef>
#include <string_view>

namespace qv {

enum class Key : unsigned char {
    Unknown = 0,
    Left, Right, Up, Down,
    Escape, Enter, Space, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    // The platform's back button (Android); desktops report Escape instead.
    Back,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Minus, Equals,
    Count
};

constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

// "Left", "F11", "A", "Digit0" ...; "Unknown" for values out of range.
std::string_view KeyName(Key key);

}  // namespace qv
