/*
 * Steps a copy of the target by one level, carries into the next world, then tests the world
 * bound.
 */
#include "shell/ui_game_map_next_target.h"

namespace qv {

std::optional<World::Target> NextClassicTarget(const World::Target& cleared, int32_t worldCount) {
    World::Target next = cleared;
    next.level += 1;
    if (next.level > World::LevelsPerWorld) {
        next.world += 1;
        next.level = 1;
    }
    if (next.world > worldCount) return std::nullopt;
    return next;
}

}  // namespace qv
