#pragma once
// The tile groups of the level that other tiles query: the ball, stars,
// switch targets, transparent blocks, chains, plain blocks, spikes and tiles
// by tag.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/switch_contracts.h"

namespace qv {

class BaseTile;
class IBall;

class ObjectList {
public:
    void Insert(BaseTile* tile);
    void Remove(BaseTile* tile);
    void Clear();

    IBall* player = nullptr;
    std::vector<BaseTile*> stars;
    std::vector<ISwitchHandler*> powerables;
    std::vector<ISwitchHandler*> transparentGreens;
    std::vector<ISwitchHandler*> transparentOranges;
    std::vector<ITransparentStarSwitch*> starSwitches;
    std::vector<BaseTile*> chains;
    std::vector<BaseTile*> normals;
    std::vector<BaseTile*> spikes;
    std::map<std::string, std::vector<BaseTile*>, std::less<>> tilesWithTag;

    // The list of tiles with that tag, or the shared empty list.
    const std::vector<BaseTile*>& WithTag(std::string_view tag) const;
    static const std::vector<BaseTile*>& Empty();
};

}  // namespace qv
