/*
 * Converts between the 32-bit tile word and the directions and colours packed into it. The
 * CompressDirection overloads scan the Directions table and settle on index 0 when nothing
 * matches; ToRawId shifts that index and the colour word into place over the gid, and ExtractColor
 * turns the upper half back into a colour.
 */
#include "mapdata/tile_word.h"

#include <cmath>

#include "engine/math/rounding.h"
#include "mapdata/color_table.h"

namespace qv {

uint8_t TileWord::CompressDirection(Vec2i direction) {
    for (uint8_t i = 0; i < Directions.size(); ++i) {
        if (Directions[i] == direction) return i;
    }
    return 0;
}

uint8_t TileWord::CompressDirection(Vec2 direction) {
    for (uint8_t i = 0; i < Directions.size(); ++i) {
        if (Directions[i].ToFloat() == direction) return i;
    }
    return 0;
}

uint8_t TileWord::CompressDirection(float angleDegrees) {
    // Negated because the table runs clockwise. An angle of 90 gives r = -90, a = 270 and i = 6,
    // the left entry.
    const double r = RoundHalfEven(-static_cast<double>(angleDegrees));
    const double a = std::fmod(r + 360.0, 360.0);  // keeps the dividend's sign
    for (uint8_t i = 0; i < Directions.size(); ++i) {
        if (static_cast<double>(i) * 45.0 == a) return i;
    }
    return 0;
}

uint32_t TileWord::ToRawId(uint32_t gid, Color color, Vec2i direction) {
    return gid | (uint32_t{ColorTable::ToShort(color)} << 16) | (uint32_t{CompressDirection(direction)} << 12);
}

uint32_t TileWord::ToRawId(uint32_t gid, Vec2i direction) {
    return gid | (uint32_t{CompressDirection(direction)} << 12);
}

Color TileWord::ExtractColor(uint32_t rawGid) { return ExtractColor(static_cast<uint16_t>(rawGid >> 16)); }

Color TileWord::ExtractColor(uint16_t colorWord) {
    if (colorWord == 0) return ColorTable::Transparent;
    return ColorTable::Decode(colorWord);
}

}  // namespace qv
