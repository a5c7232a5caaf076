#pragma once
// The classic campaign's shared names: a level target, a level's two
// documents, the assets' addresses. The campaign itself is a Campaign
// (campaign.h) held by its owner — the game's shell, a test, the server —
// over a Progress of the same owner, so no process-wide campaign exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "mapdata/tiled.h"

namespace qv {

struct World {
    // A classic level: world from 1, level 1 to 21, difficult 1 easy, 2 hard.
    struct Target {
        int32_t world = 0;
        int32_t level = 0;
        int32_t difficult = 0;
        bool operator==(const Target&) const = default;
    };

    // One level's two documents.
    struct Level {
        Tiled easy;
        Tiled hard;
    };

    static constexpr int32_t LevelsPerWorld = 21;
    static constexpr int32_t Easy = 1;
    static constexpr int32_t Hard = 2;
    static constexpr std::string_view NamesAddress = "Assets/Jsons/World.json";
    // "{0}" stands for the world number.
    static constexpr std::string_view DocumentAddress = "Assets/ClassicWorld/{0}.json";

    // The address of world `world`'s documents ("Assets/ClassicWorld/3.json").
    static std::string DocumentAddressOf(int32_t world);
};

}  // namespace qv
