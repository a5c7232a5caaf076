#pragma once
// A screen that shows a classic level as the one just played: the level list
// implements it, and the game screen calls it on the scene it returns to
// (whatever that scene is), so the game screen needs no level list type.
#include "mapdata/campaign/world.h"

namespace qv {

class IClassicTargetView {
public:
    virtual ~IClassicTargetView() = default;
    // Shows the target's world with its level highlighted.
    virtual void Set(const World::Target& target) = 0;
};

}  // namespace qv
