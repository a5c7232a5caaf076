/*
 * Gives keys printable names from a table indexed by the enum's value.
 */
#include "engine/input/key.h"

#include <array>

namespace qv {

namespace {

// Order must match enum Key exactly, as a name is found by position alone.
constexpr std::array<std::string_view, KeyCount> Names = {
    "Unknown",
    "Left", "Right", "Up", "Down",
    "Escape", "Enter", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Back",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Minus", "Equals",
};

// Too few names would leave the last entry empty and fail here; two swapped names in the middle
// would go unnoticed.
static_assert(Names.back() == "Equals", "one name per key");

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < KeyCount ? Names[index] : Names[0];
}

}  // namespace qv
