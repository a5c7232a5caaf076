/*
 * Builds map grids from text drawings and turns a drawing into a document by sending the grid
 * through the map writer and reader. AsciiDocument relies on AsciiGrid for validation, so a bad
 * drawing throws before anything is written.
 */
#include "play/ascii_map.h"

#include <stdexcept>

#include "core/property.h"

namespace qv {

const AsciiLegend& DefaultLegend() {
    static const AsciiLegend legend = {
        {'P', {TileID::Player, Vec2i::Up(), {}, ColorTable::Transparent}},
        {'#', {101, Vec2i::Up(), {}, Color::White()}},
        {'*', {TileID::Star, Vec2i::Up(), {}, ColorTable::Transparent}},
        {'^', {201, Vec2i::Up(), {}, Color::White()}},
        {'v', {201, Vec2i::Down(), {}, Color::White()}},
        {'<', {201, Vec2i::Left(), {}, Color::White()}},
        {'>', {201, Vec2i::Right(), {}, Color::White()}},
        {'J', {302, Vec2i::Up(), {}, ColorTable::Transparent}},
        {'D', {301, Vec2i::Up(), {}, ColorTable::Transparent}},
    };
    return legend;
}

MapGrid AsciiGrid(const std::vector<std::string>& rows, const AsciiLegend& legend) {
    if (rows.empty()) throw std::invalid_argument("an ASCII map needs at least one row");
    const size_t width = rows.front().size();
    const size_t height = rows.size();
    // Columns come first and start as empty cells, so the loop below fills in only the drawn ones.
    MapGrid grid(width, std::vector<std::optional<MapCell>>(height));
    for (size_t r = 0; r < height; ++r) {
        if (rows[r].size() != width) throw std::invalid_argument("ASCII map rows differ in length");
        // Rows arrive top first but y grows upward: of three rows, row 0 lands at y = 2 and row 2
        // at y = 0.
        const size_t y = height - 1 - r;
        for (size_t x = 0; x < width; ++x) {
            const char c = rows[r][x];
            if (c == '.' || c == ' ') continue;
            const auto it = legend.find(c);
            if (it == legend.end()) throw std::invalid_argument(std::string("no legend entry for '") + c + "'");
            const AsciiCell& cell = it->second;
            grid[x][y] = MapCell{cell.id, cell.color, cell.direction, cell.properties};
        }
    }
    return grid;
}

Tiled AsciiDocument(const std::vector<std::string>& rows, const AsciiLegend& legend) {
    // The round trip gives the same document as reading stored text would.
    return Tiled::Read(TiledUtility::MapToData(AsciiGrid(rows, legend), nullptr));
}

}  // namespace qv
