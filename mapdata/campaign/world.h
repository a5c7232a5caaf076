#pragma once
// The classic campaign as the game's screens reach it: static entry points
// that act on the process's own campaign (a Campaign, campaign.h), bound to
// the shipped assets and the process's progress (SaveFile::Default()). The
// game screen starts a level on its own session:
//
//   World::Load();                                      // the world names
//   World::Play(ctx, 1, 3, 2, [](double t) { ... }).Forget();
//
// Tests and the server hold Campaign objects of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/task.h"
#include "mapdata/tiled.h"

namespace qv {

class Campaign;
class PlayContext;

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

    // The process's campaign.
    static Campaign& Default();

    static bool Load();
    static bool IsDone();
    static int32_t Count();
    static const std::vector<std::string>& Names();
    static std::string Get(int32_t world);
    static Task<bool> Play(PlayContext& ctx, int32_t world, int32_t level, int32_t difficult,
                           std::function<void(double)> onCompleteLevel);
    static void OnCompleteLevel(double playTime);
    static void Skip();
    static Target LastPlayed();
};

}  // namespace qv
