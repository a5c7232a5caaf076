/*
 * Picks one face for a whole text by decoding its UTF-8 up to the first Hangul code point. The
 * scan runs only for Auto, and nothing is cached, so a label's answer follows each change of its
 * text or font.
 */
#include "engine/sprite/text_renderer.h"

#include <cstdint>

namespace qv {

namespace {

bool IsHangul(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||   // jamo
           (cp >= 0x3130 && cp <= 0x318F) ||   // compatibility jamo
           (cp >= 0xA960 && cp <= 0xA97F) ||   // jamo extended A
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // syllables
           (cp >= 0xD7B0 && cp <= 0xD7FF);     // jamo extended B
}

}  // namespace

bool ContainsHangul(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        uint32_t cp = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            cp = lead & 0x1Fu;
        } else {
            ++i;  // ASCII, or a stray byte
            continue;
        }
        // At most two bytes follow the lead here, too few for a Hangul character, which takes
        // three.
        if (i + length > utf8.size()) return false;
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0u) != 0x80u) {
                valid = false;
                break;
            }
            // Each following byte adds six bits: EB A0 88 gives 0xB, 0x2E0, then 0xB808, a
            // syllable.
            cp = (cp << 6) | (cont & 0x3Fu);
        }
        if (!valid) {
            // Moves on by one byte, not by length, so a character starting right after a bad lead
            // is still seen.
            ++i;
            continue;
        }
        if (IsHangul(cp)) return true;
        i += length;
    }
    return false;
}

FontChoice ChooseFont(FontChoice choice, std::string_view utf8) {
    if (choice != FontChoice::Auto) return choice;
    return ContainsHangul(utf8) ? FontChoice::Hangul : FontChoice::Latin;
}

FontChoice TextRenderer::ResolvedFont() const { return ChooseFont(font_, text_); }

}  // namespace qv
