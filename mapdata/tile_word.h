#pragma once
// The raw tile word every map cell, tile and brush carries (unsigned 32 bits):
//   bits 0-11   tile id (0 = empty cell)
//   bits 12-14  direction index into Directions
//   bit  15     always 0 when written, ignored when read
//   bits 16-31  colour word (0 = the tile keeps its catalogue colour)
// The helpers are static members; the map document (Tiled) inherits them so
// that they read as Tiled::ToRawId, Tiled::Directions and so on.
#include <array>
#include <cstdint>

#include "engine/math/vec.h"

namespace qv {

struct TileWord {
    static constexpr uint32_t GidFlag = 0x0FFF;
    static constexpr uint32_t DirectionFlag = 0x7000;
    static constexpr uint32_t ColorFlag = 0xFFFF0000;

    // The eight grid directions, clockwise from up.
    static constexpr std::array<Vec2i, 8> Directions = {
        Vec2i{0, 1}, Vec2i{1, 1}, Vec2i{1, 0}, Vec2i{1, -1}, Vec2i{0, -1}, Vec2i{-1, -1}, Vec2i{-1, 0}, Vec2i{-1, 1},
    };

    static Vec2i ExtractDirection(uint32_t rawGid) { return Directions[(rawGid >> 12) & 7]; }
    // Index of the table entry equal to `direction`; 0 (up) for any other
    // vector, (0, 0) included.
    static uint8_t CompressDirection(Vec2i direction);
    static uint8_t CompressDirection(Vec2 direction);
    // Direction index of a rotation angle in degrees (counter-clockwise
    // positive): 0 -> up, 90 -> left, 270 or -90 -> right, 180 -> down; an
    // angle that is not a whole multiple of 45 after rounding gives up.
    static uint8_t CompressDirection(float angleDegrees);

    // gid | colour word << 16 | direction index << 12. The gid is not masked:
    // catalogue ids stay below 4096.
    static uint32_t ToRawId(uint32_t gid, Color color, Vec2i direction);
    static uint32_t ToRawId(uint32_t gid, Vec2i direction);

    static bool HasColor(uint32_t rawGid) { return rawGid > 0xFFFF; }
    // The colour of the word's top 16 bits.
    static Color ExtractColor(uint32_t rawGid);
    // Transparent for 0; any other word decodes to an opaque colour, whether
    // or not its opaque flag is set.
    static Color ExtractColor(uint16_t colorWord);
};

}  // namespace qv
