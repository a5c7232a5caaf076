#pragma once
// Map documents drawn as text, for scenario tests and benchmarks. Each string
// is one row, the first string the top row; each character one cell. The
// legend gives each character its cell (tile id, direction, properties);
// '.' and ' ' are empty cells.
#include <map>
#include <string>
#include <vector>

#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"

namespace qv {

struct AsciiCell {
    uint32_t id = 0;
    Vec2i direction = Vec2i::Up();
    std::vector<CellProperty> properties;
    Color color = ColorTable::Transparent;
};

using AsciiLegend = std::map<char, AsciiCell>;

// The default legend: 'P' ball, '#' block, '*' star, '^' 'v' '<' '>' spikes
// facing up, down, left, right, 'J' bounce pad, 'D' breakable white block.
const AsciiLegend& DefaultLegend();

// The grid of the drawing; throws std::invalid_argument for a character the
// legend lacks or rows of different lengths.
MapGrid AsciiGrid(const std::vector<std::string>& rows, const AsciiLegend& legend = DefaultLegend());
// The drawing written as a document and read back.
Tiled AsciiDocument(const std::vector<std::string>& rows, const AsciiLegend& legend = DefaultLegend());

}  // namespace qv
