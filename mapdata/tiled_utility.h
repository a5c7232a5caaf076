#pragma once
// The map writer: turns a grid of cells (and optionally a painted background)
// into a map document with its three packed streams. It works on plain data
// so that the game map's tiles and the editor's background layer reach it
// through a thin adapter, which decides what goes into each cell: the gid as
// it is to be written (the player placeholder already as the ball), and a
// colour only where the tile kind carries one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "mapdata/color_table.h"
#include "mapdata/tiled.h"

namespace qv {

// One property of a cell as the tile holds it: key byte and value. The value
// is written in single precision.
struct CellProperty {
    uint8_t key = 0;
    double value = 0.0;
};

// One non-empty cell.
struct MapCell {
    uint32_t gid = 0;                         // written as given, not masked
    Color color = ColorTable::Transparent;    // transparent = no colour word
    Vec2i direction = Vec2i::Up();            // a vector outside the table is written as up
    std::vector<CellProperty> properties;     // written in this order
};

// Grid [x][y]; an empty optional is an empty cell. Width = number of columns,
// height = length of the first column; a shorter column reads as empty cells.
using MapGrid = std::vector<std::vector<std::optional<MapCell>>>;
// Pixel colours [x][y]; row 0 is the bottom row.
using PixelGrid = std::vector<std::vector<Color>>;

// A painted background layer: its size, the opacity of the whole picture and
// its pixels, which must cover width x height (a layer 0 pixels wide has no
// columns at all, whatever its height).
struct BackgroundData {
    int32_t width = 0;
    int32_t height = 0;
    float alpha = 0.6f;
    PixelGrid pixels;
};

struct TiledUtility {
    // The document's JSON text; `background` may be null for a map without a
    // painted background ("background" is then written as null).
    static std::string MapToData(const MapGrid& arr, const BackgroundData* background);
    // The same document before serialisation; only its JSON members are set.
    static Tiled MapToDocument(const MapGrid& arr, const BackgroundData* background);

    // The three streams as Base64 text of gzip.
    static std::string TileToData(const MapGrid& arr);
    static std::string PropertyToData(const MapGrid& arr);
    static std::string TextureToData(const PixelGrid& texture);

    // The same streams before compression.
    static std::vector<uint8_t> TileBytes(const MapGrid& arr);
    static std::vector<uint8_t> PropertyBytes(const MapGrid& arr);
    static std::vector<uint8_t> TextureBytes(const PixelGrid& texture);

    // (number of columns, length of the first column); (0, 0) for no columns.
    static Vec2i GetSize(const MapGrid& arr);
    static Vec2i GetSize(const PixelGrid& texture);

    // A decoded document's background as writer data (its layer's size and
    // alpha, every word as a colour); none when the document has none.
    static std::optional<BackgroundData> BackgroundOf(const Tiled& document);

    // The raw tile word of one cell.
    static uint32_t CellToRawId(const MapCell& cell) { return Tiled::ToRawId(cell.gid, cell.color, cell.direction); }
};

}  // namespace qv
