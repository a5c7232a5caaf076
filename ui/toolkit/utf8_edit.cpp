/*
 * Reads UTF-8 in two ways. A strict decoder checks whole sequences for the UTF-16 count and the
 * clean-up; the boundary functions merely step over continuation bytes and validate nothing. The
 * front cut and the character count build on those steps, so their results hold for valid text.
 */
#include "ui/toolkit/utf8_edit.h"

#include <cstdint>

namespace qv {

namespace {

// The length of the valid character at `at` (0: malformed there) and its value.
size_t Decode(std::string_view s, size_t at, uint32_t& cp) {
    const auto b0 = static_cast<uint8_t>(s[at]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t n = 0;
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1Fu;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0Fu;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<uint8_t>(s[at + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // min is the smallest value that needs n bytes: C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        const size_t n = Decode(utf8, i, cp);
        units += n == 4 ? 2 : 1;
        // A malformed byte still moves on by one, or the loop would never end.
        i += n == 0 ? 1 : n;
    }
    return units;
}

std::string DropInvalidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t n = Decode(bytes, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

size_t NextBoundary(std::string_view utf8, size_t at) {
    if (at >= utf8.size()) return utf8.size();
    // The unconditional step guarantees progress, which the loops built on this function rely on.
    ++at;
    while (at < utf8.size() && (static_cast<uint8_t>(utf8[at]) & 0xC0) == 0x80) ++at;
    return at;
}

size_t PreviousBoundary(std::string_view utf8, size_t at) {
    if (at == 0) return 0;
    if (at > utf8.size()) at = utf8.size();
    --at;
    while (at > 0 && (static_cast<uint8_t>(utf8[at]) & 0xC0) == 0x80) --at;
    return at;
}

std::string_view FrontWithinUtf16(std::string_view utf8, size_t units) {
    size_t used = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t next = NextBoundary(utf8, i);
        // Four bytes make a surrogate pair: with units = 2, "a" and an emoji would cost 3, so the
        // front is just "a".
        const size_t cost = next - i == 4 ? 2 : 1;
        if (used + cost > units) break;
        used += cost;
        i = next;
    }
    return utf8.substr(0, i);
}

size_t CodePointCount(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); i = NextBoundary(utf8, i)) ++n;
    return n;
}

}  // namespace qv
