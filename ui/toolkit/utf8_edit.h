#pragma once
// UTF-8 text as a text field edits it: positions are byte offsets that always
// fall between whole characters (code points), lengths for a character
// limit are counted in UTF-16 code units (a character outside the basic
// plane, a surrogate pair, counts 2), and malformed input is dropped.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// UTF-16 code units of the text; a malformed byte counts as one unit.
size_t Utf16Length(std::string_view utf8);
// The text without its malformed bytes (overlong forms, surrogates, values
// past U+10FFFF, cut sequences, stray continuation bytes).
std::string DropInvalidUtf8(std::string_view bytes);
// The byte offset of the character boundary after / before `at` (the end /
// 0 at the ends). `at` is taken to be a boundary.
size_t NextBoundary(std::string_view utf8, size_t at);
size_t PreviousBoundary(std::string_view utf8, size_t at);
// The longest front of the text, in whole characters, of at most `units`
// UTF-16 code units.
std::string_view FrontWithinUtf16(std::string_view utf8, size_t units);
// Characters (code points) of valid UTF-8 text.
size_t CodePointCount(std::string_view utf8);

}  // namespace qv
