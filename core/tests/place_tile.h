#pragma once
// Test support: a tile of a catalogue id placed on the game map the way the
// level loader does (position, parent, id, grid cell).
#include <cstddef>
#include <cstdint>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"

namespace qv::test {

inline BaseTile* PlaceTile(GameMap& map, SceneObject& mapObject, int32_t id, int x, int y) {
    BaseObject* obj = Objects::Obtain(PlayContext::Of(mapObject), id, nullptr);
    if (obj == nullptr) return nullptr;
    BaseTile* t = obj->AsTile();
    t->SetPositionForce({static_cast<float>(x), static_cast<float>(y)});
    t->Object().SetParent(&mapObject);
    t->SetId(id);
    map.TileArr()[static_cast<size_t>(x)][static_cast<size_t>(y)] = t;
    return t;
}

}  // namespace qv::test
