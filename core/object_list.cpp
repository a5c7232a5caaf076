/*
 * Files tiles into the lists that other tiles query, choosing them from the tile's group bits, its
 * switch interfaces and its tag. Insert and Remove work out the lists independently, so both must
 * reach the same answer for a tile. The ball pointer is set from outside; here only Clear touches
 * it.
 */
#include "core/object_list.h"

#include <algorithm>

#include "core/base_tile.h"
#include "engine/scene/scene_object.h"

namespace qv {

namespace {

template <typename T>
void RemoveOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    // Erasing keeps the order of the remaining entries, and an item that is not listed is ignored.
    if (it != list.end()) list.erase(it);
}

// Untagged objects are listed under the engine's default tag.
std::string_view TagOf(const BaseTile& tile) {
    const std::string& tag = tile.Object().Tag();
    return tag.empty() ? std::string_view("Untagged") : std::string_view(tag);
}

}  // namespace

void ObjectList::Insert(BaseTile* tile) {
    if (tile == nullptr) return;
    const uint32_t groups = tile->Groups();
    if (groups & TileGroupStar) stars.push_back(tile);
    if (auto* s = dynamic_cast<ITransparentStarSwitch*>(tile)) starSwitches.push_back(s);
    if (groups & TileGroupChain) chains.push_back(tile);
    // From here one group wins, in the order transparent, powerable, normal, spike. A transparent
    // tile that is no ISwitchHandler joins none of these lists, even if it also has the spike bit.
    if (groups & TileGroupTransparent) {
        if (auto* h = dynamic_cast<ISwitchHandler*>(tile))
            (tile->IsOrange() ? transparentOranges : transparentGreens).push_back(h);
    } else if (groups & TileGroupPowerable) {
        if (auto* h = dynamic_cast<ISwitchHandler*>(tile)) powerables.push_back(h);
    } else if (groups & TileGroupNormal) {
        normals.push_back(tile);
    } else if (groups & TileGroupSpike) {
        spikes.push_back(tile);
    }
    auto tag = TagOf(*tile);
    auto it = tilesWithTag.find(tag);
    if (it == tilesWithTag.end()) it = tilesWithTag.emplace(std::string(tag), std::vector<BaseTile*>{}).first;
    it->second.push_back(tile);
}

// Groups, colour and tag are read afresh, so they must still be what Insert saw, or the entry
// stays behind in its old list.
void ObjectList::Remove(BaseTile* tile) {
    if (tile == nullptr) return;
    const uint32_t groups = tile->Groups();
    if (groups & TileGroupStar) RemoveOne(stars, tile);
    if (auto* s = dynamic_cast<ITransparentStarSwitch*>(tile)) RemoveOne(starSwitches, s);
    if (groups & TileGroupChain) RemoveOne(chains, tile);
    if (groups & TileGroupNormal) RemoveOne(normals, tile);
    if (groups & TileGroupSpike) RemoveOne(spikes, tile);
    if (auto* h = dynamic_cast<ISwitchHandler*>(tile)) {
        if (groups & TileGroupTransparent) {
            RemoveOne(tile->IsOrange() ? transparentOranges : transparentGreens, h);
        } else if (groups & TileGroupPowerable) {
            RemoveOne(powerables, h);
        }
    }
    // An emptied tag list keeps its map entry, so references handed out by WithTag stay valid
    // until Clear.
    if (auto it = tilesWithTag.find(TagOf(*tile)); it != tilesWithTag.end()) RemoveOne(it->second, tile);
}

void ObjectList::Clear() {
    player = nullptr;
    stars.clear();
    powerables.clear();
    transparentGreens.clear();
    transparentOranges.clear();
    starSwitches.clear();
    chains.clear();
    normals.clear();
    spikes.clear();
    tilesWithTag.clear();
}

const std::vector<BaseTile*>& ObjectList::Empty() {
    static const std::vector<BaseTile*> empty;
    return empty;
}

// Looks up without adding an entry for an unknown tag.
const std::vector<BaseTile*>& ObjectList::WithTag(std::string_view tag) const {
    auto it = tilesWithTag.find(tag);
    return it == tilesWithTag.end() ? Empty() : it->second;
}

}  // namespace qv
