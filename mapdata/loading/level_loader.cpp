/*
 * Moves a map between its two forms: a decoded document becomes tiles on the game map, and the
 * tiles on the map become document text again. Both loads run the same steps: check the size,
 * resize the map, then place the cells. The resize has to come before placing, because Place skips
 * a cell the map does not contain. Each placed tile is entered in the map's grid, column first,
 * and that grid is what WriteGameMap reads back.
 */
#include "mapdata/loading/level_loader.h"

#include <algorithm>
#include <string>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "core/tile_placement.h"
#include "engine/scene/scene_object.h"
#include "mapdata/map_document_error.h"
#include "mapdata/tiled_utility.h"

namespace qv {

// Width is tested first, so a document too large both ways is reported under "width". A side equal
// to the limit passes.
void LevelLoader::CheckFitsGameMap(const Tiled& tiled) {
    if (tiled.width > GameMap::MaxWidth) {
        throw MapDocumentError("width", std::to_string(tiled.width) + " columns; the game map holds at most " +
                                            std::to_string(GameMap::MaxWidth));
    }
    if (tiled.height > GameMap::MaxHeight) {
        throw MapDocumentError("height", std::to_string(tiled.height) + " rows; the game map holds at most " +
                                             std::to_string(GameMap::MaxHeight));
    }
}

void LevelLoader::Load(const Tiled& tiled, SceneObject& parent) {
    CheckFitsGameMap(tiled);
    GameMap::SetSize(PlayContext::Of(parent), {tiled.width, tiled.height});
    Place(tiled, {0, 0}, parent);
}

void LevelLoader::LoadToEditor(const Tiled& tiled, SceneObject& parent) {
    CheckFitsGameMap(tiled);
    // Integer halves round down: with a default grid of 25 by 15, a 25 by 10 document gets the
    // offset (0, 2), two rows before it and three after. A side at or above the default gets 0,
    // where the subtraction could turn negative.
    const Vec2i offset{tiled.width < GameMap::DefaultWidth ? (GameMap::DefaultWidth - tiled.width) / 2 : 0,
                       tiled.height < GameMap::DefaultHeight ? (GameMap::DefaultHeight - tiled.height) / 2 : 0};
    GameMap::SetSize(PlayContext::Of(parent),
                     {std::max(tiled.width, GameMap::DefaultWidth), std::max(tiled.height, GameMap::DefaultHeight)});
    Place(tiled, offset, parent);
}

void LevelLoader::Place(const Tiled& tiled, Vec2i offset, SceneObject& parent) {
    GameMap* map = GameMap::Instance(PlayContext::Of(parent));
    if (map == nullptr) return;
    for (const auto& column : tiled.tiles) {
        for (const Tiled::Tile& cell : column) {
            if (cell.Gid() == 0) continue;
            const int x = cell.X + offset.x;
            const int y = cell.Y + offset.y;
            // The reader refuses grids larger than the document; the padded
            // editor grid is larger still, so every cell has its place.
            if (!map->Contains({x, y})) continue;
            // Properties are looked up by the cell's position in the document, not by the shifted
            // x and y, so centring in the editor does not lose them.
            BaseTile* tile = Put(static_cast<int32_t>(cell.Gid()), x, y, cell.rawGid,
                                 tiled.properties.Find(cell.PositionId()), parent);
            // An unknown id comes back as nullptr and is stored as well, which leaves the cell
            // empty.
            map->TileArr()[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
        }
    }
}

BaseTile* LevelLoader::Put(int32_t id, int x, int y, uint32_t rawGid, const std::vector<PropertyPair>* properties,
                           SceneObject& parent) {
    return TilePlacement::Create(id, {x, y}, parent, rawGid, properties);
}

void LevelLoader::Author(BaseTile& tile, int32_t id, uint32_t rawGid, const std::vector<PropertyPair>* properties) {
    TilePlacement::Author(tile, id, rawGid, properties);
}

std::string WriteGameMap(GameMap& gameMap, const BackgroundData* background) {
    GameMap* map = &gameMap;
    const Vec2i size = map->Size();
    MapGrid grid(static_cast<size_t>(size.x), std::vector<std::optional<MapCell>>(static_cast<size_t>(size.y)));
    auto& arr = map->TileArr();
    for (size_t x = 0; x < grid.size() && x < arr.size(); ++x) {
        for (size_t y = 0; y < grid[x].size() && y < arr[x].size(); ++y) {
            BaseTile* t = arr[x][y];
            if (t == nullptr) continue;
            MapCell cell;
            // A PlayerDummy tile is written with the Player id, so the dummy's id does not reach
            // the document.
            cell.gid = static_cast<uint32_t>(t->Id() == TileID::PlayerDummy ? TileID::Player : t->Id());
            cell.color = t->WrittenColor();
            cell.direction = t->Direction();
            for (const auto& [p, v] : t->Properties()) cell.properties.push_back({static_cast<uint8_t>(p), v});
            grid[x][y] = std::move(cell);
        }
    }
    return TiledUtility::MapToData(grid, background);
}

}  // namespace qv
