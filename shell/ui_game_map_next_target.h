#pragma once
// The classic level after a cleared one: the next level of the same world,
// past the world's last level the first level of the next world, the
// difficulty kept. None past the last of `worldCount` worlds.
#include <cstdint>
#include <optional>

#include "mapdata/campaign/world.h"

namespace qv {

std::optional<World::Target> NextClassicTarget(const World::Target& cleared, int32_t worldCount);

}  // namespace qv
