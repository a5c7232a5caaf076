#pragma once
// Puts a pooled tile of a catalogue id into a cell of the session's map, the
// one way every loader does it (the level loader, the editor, test fixtures):
// placed at the cell, under the map object, with its id, its raw tile word and
// its properties. Place also registers it in the map's grid; Create leaves the
// grid to the caller.
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "mapdata/property_table.h"

namespace qv {

class BaseTile;
class GameMap;
class SceneObject;

class TilePlacement {
public:
    // A tile of `id` at `cell` under `parent` (an object of a session's
    // scene). `rawGid` 0 means the bare id; nullptr for id 0 or an id the
    // catalogue does not know (logged).
    static BaseTile* Create(int32_t id, Vec2i cell, SceneObject& parent, uint32_t rawGid = 0,
                            const std::vector<PropertyPair>* properties = nullptr);
    // Create under the map's object, then the grid holds it at `cell` (which
    // must lie inside the map).
    static BaseTile* Place(GameMap& map, int32_t id, Vec2i cell, uint32_t rawGid = 0,
                           const std::vector<PropertyPair>* properties = nullptr);
    // The authoring steps alone on a tile already in place (a reload puts a
    // played map's tiles back this way): id, raw word, name, properties.
    static void Author(BaseTile& tile, int32_t id, uint32_t rawGid = 0,
                       const std::vector<PropertyPair>* properties = nullptr);
};

}  // namespace qv
