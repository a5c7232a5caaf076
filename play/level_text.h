#pragma once
// Level sources as text: the bundled demo levels are drawn as rows of
// characters with a legend, and compiled into map documents by
// quorvel-levelgen. A source:
//
//   # comments and blank lines are skipped
//   legend # 101 #58B4E8          block, tinted light blue
//   legend > 201 right            spike facing right (no colour word)
//   legend I 21 Item=16           pickup with the Teleport ability
//   legend e 409 Speed=2 Direction=2
//   solution 10:+R 80:-R 81:+L    arrow keys that clear it (CLI script form)
//   map
//   .........................     the top row first; '.' and ' ' are empty
//   ...
//
// A legend entry: one character, a catalogue id, then in any order a
// direction (up, up-right, right, down-right, down, down-left, left,
// up-left), a colour #RRGGBB, and properties Name=value (a property name or
// its key number). Every row has the same length.
#include <stdexcept>
#include <string>
#include <string_view>

#include "mapdata/tiled.h"
#include "play/ascii_map.h"

namespace qv {

struct LevelText {
    AsciiLegend legend;
    std::vector<std::string> rows;
    // The recorded solution: an input script that clears the level ("" if none).
    std::string solution;

    // Throws std::invalid_argument naming the line for a malformed source.
    static LevelText Parse(std::string_view text);
    // The document's JSON text, as the map writer writes it.
    std::string Document() const;
};

}  // namespace qv
