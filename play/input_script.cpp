/*
 * Parses key events from text into a multimap keyed by step, and hands them out for one step or as
 * a whole timeline. Because events are sorted by step while ties keep their order of arrival,
 * entries may be written in any step order.
 */
#include "play/input_script.h"

#include <charconv>
#include <stdexcept>

namespace qv {

InputScript InputScript::Parse(std::string_view text) {
    InputScript script;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n') ++end;
        const std::string_view entry = text.substr(i, end - i);
        i = end;
        const auto bad = [&](const char* why) {
            return std::invalid_argument("bad key event '" + std::string(entry) + "': " + why);
        };
        const size_t colon = entry.find(':');
        // A colon at position 0 would leave no step to read.
        if (colon == std::string_view::npos || colon == 0) throw bad("expected STEP:+L, STEP:-L, STEP:+R or STEP:-R");
        int32_t step = 0;
        const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + colon, step);
        // The number must end exactly at the colon, so "12x:+R" is refused, as is a step too large
        // for 32 bits.
        if (ec != std::errc() || ptr != entry.data() + colon || step < 0) throw bad("the step must be a whole number >= 0");
        const std::string_view key = entry.substr(colon + 1);
        if (key.size() != 2 || (key[0] != '+' && key[0] != '-') || (key[1] != 'L' && key[1] != 'R')) {
            throw bad("the key must be +L, -L, +R or -R");
        }
        // "12:+R" becomes step 12, direction 1, pressed true.
        script.Add({step, key[1] == 'L' ? -1 : 1, key[0] == '+'});
    }
    return script;
}

// A multimap inserts an equal key after those already there.
void InputScript::Add(KeyEvent e) { events_.emplace_hint(events_.end(), e.step, e); }

// A step without events gives an empty list.
std::vector<KeyEvent> InputScript::At(int32_t step) const {
    std::vector<KeyEvent> out;
    const auto [first, last] = events_.equal_range(step);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<KeyEvent> InputScript::Events() const {
    std::vector<KeyEvent> out;
    out.reserve(events_.size());
    for (const auto& [step, e] : events_) out.push_back(e);
    return out;
}

}  // namespace qv
