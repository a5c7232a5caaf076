#pragma once
// Turns a decoded map document into live tiles on the game map: for play at
// the document's own size (Load), or for the editor padded and centred to at
// least the default grid (LoadToEditor). It neither clears the map nor starts
// play: its callers do that around it.
//
// The document format allows grids up to 255 cells a side, the game map
// holds at most GameMap::MaxWidth × GameMap::MaxHeight: both loads refuse a
// larger document before they touch the map, so play, the editor and the
// server all stop at the same limit.
#include <cstdint>
#include <vector>

#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"

namespace qv {

class BaseTile;
class GameMap;
class SceneObject;

class LevelLoader {
public:
    // Throws MapDocumentError (key "width" or "height") for a document wider
    // or taller than the game map holds; smaller documents, down to an empty
    // one, pass.
    static void CheckFitsGameMap(const Tiled& tiled);

    // Both throw as CheckFitsGameMap does, with the map left as it was.
    void Load(const Tiled& tiled, SceneObject& parent);
    void LoadToEditor(const Tiled& tiled, SceneObject& parent);
    // One tile from the catalogue at (x, y) with its raw word and properties;
    // nullptr for an empty or unknown id.
    BaseTile* Put(int32_t id, int x, int y, uint32_t rawGid, const std::vector<PropertyPair>* properties,
                  SceneObject& parent);

    // The same document again, placed over the tiles it left on the map: when
    // the map has the document's size and `parent` holds, in placing order,
    // exactly one tile of each cell's kind at that cell, the tiles stay where
    // they are instead of going back to their pools and out again. This does
    // the caller's clear too. Tiles untouched since they were placed (no play
    // since, the same words and properties, in their cells) are left as they
    // are; otherwise every tile goes through the release and hand-out steps in
    // place (released in clearing order, deactivated last placed first, then
    // activated and placed again in placing order), without the pool and
    // without reparenting. Objects spawned in play are not under the map:
    // their owners' release steps return them to their pools, as a clear
    // does. False, with nothing changed, when the tiles are not the
    // document's: the caller then clears and loads.
    bool Reload(const Tiled& tiled, SceneObject& parent);

private:
    void Place(const Tiled& tiled, Vec2i offset, SceneObject& parent);
    // Put's steps after the tile is in its cell: id, raw word, name, properties.
    static void Author(BaseTile& tile, int32_t id, uint32_t rawGid, const std::vector<PropertyPair>* properties);
};

// The game map written back as a map document, with `background` as its
// painted background (none: "background" is null).
std::string WriteGameMap(GameMap& map, const BackgroundData* background = nullptr);

}  // namespace qv
