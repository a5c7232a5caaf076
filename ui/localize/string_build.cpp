/*
 * Grows one string member, turning numbers and flags into characters before adding them. The
 * appending calls return the builder so that they can be chained, and Clear empties the text for
 * the next use. AppendFormat walks its pattern once from left to right and adds to whatever the
 * string already holds.
 */
#include "ui/localize/string_build.h"

#include <array>
#include <charconv>

namespace qv {

StringBuild& StringBuild::Append(int value) {
    text_ += std::to_string(value);
    return *this;
}

StringBuild& StringBuild::Append(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars writes no terminating zero, so the end pointer it returns sets the length; the
    // shortest form of a float fits well within 32 characters.
    text_.append(buffer.data(), result.ptr);
    return *this;
}

StringBuild& StringBuild::Append(bool value) {
    text_ += value ? "true" : "false";
    return *this;
}

StringBuild& StringBuild::Append(std::string_view text) {
    text_ += text;
    return *this;
}

StringBuild& StringBuild::Append(const char* text) {
    if (text != nullptr) text_ += text;
    return *this;
}

StringBuild& StringBuild::Append(char value) {
    text_ += value;
    return *this;
}

StringBuild& StringBuild::Append(std::uint8_t value) {
    text_ += std::to_string(static_cast<unsigned>(value));
    return *this;
}

StringBuild& StringBuild::Clear() {
    text_.clear();
    return *this;
}

// "é" is the bytes C3 A9, so SetLength(1) finds A9 at index 1, steps back to 0 and leaves the text
// empty.
void StringBuild::SetLength(size_t length) {
    if (length >= text_.size()) {
        text_.resize(length, ' ');
        return;
    }
    // Back up over continuation bytes (10xxxxxx) to the start of the
    // character that the cut would split.
    while (length > 0 && (static_cast<unsigned char>(text_[length]) & 0xC0u) == 0x80u) --length;
    text_.resize(length);
}

StringBuild& StringBuild::AppendFormat(std::string_view pattern, const std::vector<std::string>& arguments) {
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not an
        // argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            text_ += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                size_t index = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The number must fill the braces: in "{1x}" parsing stops at the x, so the brace
                // is copied as ordinary text and the scan goes on behind it.
                if (error == std::errc{} && end == digits.data() + digits.size() && index < arguments.size()) {
                    text_ += arguments[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        text_ += c;
        ++i;
    }
    return *this;
}

}  // namespace qv
