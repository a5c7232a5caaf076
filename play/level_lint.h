#pragma once
// The rules every shipped level source keeps (the campaign and the seed maps
// of the online modes): exactly one ball start, at least one star, portals in
// pairs of a colour, every black hole with the one white hole of its shape,
// only catalogue ids, a size the game map holds and the screen frames, and a
// recorded clear.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "play/level_text.h"

namespace qv {

struct LevelLint {
    static constexpr int MinWidth = 25;
    static constexpr int MaxWidth = 45;
    static constexpr int MaxHeight = 15;

    // What is wrong with the level, one finding a line; empty when nothing.
    // `catalogueIds` are the ids the catalogue knows.
    static std::vector<std::string> Check(const LevelText& level, const std::set<int32_t>& catalogueIds);
    // The ids of a catalogue's "Jsons/Objects.json" text; throws
    // std::invalid_argument when it is not a catalogue.
    static std::set<int32_t> CatalogueIds(const std::string& objectsJson);
};

}  // namespace qv
