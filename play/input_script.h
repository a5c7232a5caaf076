#pragma once
// A scripted input timeline for headless runs: presses and releases of the
// left and right arrow keys at given iterations ("12:+R 40:-R 41:+L").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct KeyEvent {
    int32_t step = 0;      // the iteration (0-based) whose frame samples it
    int32_t direction = 0; // -1 left arrow, +1 right arrow
    bool pressed = false;  // true press, false release
};

class InputScript {
public:
    // Parses a space-separated list of STEP:+L, STEP:-L, STEP:+R, STEP:-R.
    // Throws std::invalid_argument naming the bad entry.
    static InputScript Parse(std::string_view text);

    // Adds an event after those of its step (any step order; logarithmic).
    void Add(KeyEvent e);
    // The events of iteration `step`, in script order.
    std::vector<KeyEvent> At(int32_t step) const;
    // Every event by step, script order within a step.
    std::vector<KeyEvent> Events() const;

private:
    std::multimap<int32_t, KeyEvent> events_;  // by step; equal steps in the order added
};

}  // namespace qv
