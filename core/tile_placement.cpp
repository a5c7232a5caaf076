/*
 * Turns a catalogue id into a tile on the map in three layers: Place checks the cell and fills the
 * grid, Create obtains and positions the object, and Author gives it its id, raw word, name and
 * properties. The id comes first, because the raw word and the properties are interpreted by the
 * tile's kind.
 */
#include "core/tile_placement.h"

#include <string>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "core/property.h"
#include "engine/scene/scene_object.h"

namespace qv {

BaseTile* TilePlacement::Create(int32_t id, Vec2i cell, SceneObject& parent, uint32_t rawGid,
                                const std::vector<PropertyPair>* properties) {
    if (id <= 0) return nullptr;
    BaseObject* obj = Objects::Obtain(PlayContext::Of(parent), id, nullptr);
    if (obj == nullptr) return nullptr;
    BaseTile* tile = obj->AsTile();
    if (tile == nullptr) return nullptr;
    tile->SetPositionForce(cell.ToFloat());
    tile->Object().SetParent(&parent);
    Author(*tile, id, rawGid, properties);
    return tile;
}

void TilePlacement::Author(BaseTile& tile, int32_t id, uint32_t rawGid, const std::vector<PropertyPair>* properties) {
    tile.SetId(id);
    // A word equal to the bare id carries nothing extra and is skipped: for id 102, 0x66 is
    // ignored and 0x2066 is passed on.
    if (rawGid != 0 && rawGid != static_cast<uint32_t>(id)) tile.OnSetRawGid(rawGid);
    const std::string& current = tile.Object().Name();
    if (current.find("(Clone)") != std::string::npos) {
        std::string name = current;
        // Removes every occurrence of the seven-character marker, so "A(Clone)(Clone)" becomes
        // "A".
        for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
        tile.Object().SetName(name);
    }
    if (properties != nullptr) {
        for (const PropertyPair& pair : *properties) tile.SetProperty(static_cast<Property>(pair.property), pair.value);
    }
}

BaseTile* TilePlacement::Place(GameMap& map, int32_t id, Vec2i cell, uint32_t rawGid,
                               const std::vector<PropertyPair>* properties) {
    // Checked before Create, so a cell outside takes no object from a pool and no negative index
    // reaches the casts below.
    if (!map.Contains(cell)) return nullptr;
    BaseTile* tile = Create(id, cell, map.Object(), rawGid, properties);
    if (tile != nullptr) map.TileArr()[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = tile;
    return tile;
}

}  // namespace qv
