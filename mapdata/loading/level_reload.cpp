// Loading the same document again over the tiles it already placed: the
// tiles keep their cells, their place among the map's children and their
// pooled instances, and only their state goes back to the document's.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "mapdata/loading/level_loader.h"

namespace qv {

namespace {

struct Placed {
    BaseTile* tile;
    const Tiled::Tile* cell;
    const std::vector<PropertyPair>* properties;
    const BasePool<BaseObject>* pool;  // the pool of the tile's kind (null: none)
};

// The tiles of the map in placing order, each with its cell of the document;
// empty when they are not exactly the document's.
std::vector<Placed> MatchTiles(PlayContext& ctx, const Tiled& tiled, GameMap& map, const SceneObject& parent) {
    if (map.Size() != Vec2i{tiled.width, tiled.height}) return {};
    auto& arr = map.TileArr();
    if (arr.size() != static_cast<size_t>(tiled.width)) return {};
    // Each kind's catalogue entry and pool, looked up once per kind rather
    // than once per tile.
    struct Kind {
        const ObjectsData* data;
        const BasePool<BaseObject>* pool;
    };
    std::unordered_map<uint32_t, Kind> kinds;
    std::vector<Placed> placed;
    placed.reserve(parent.ChildCount());
    size_t child = 0;
    for (const auto& column : tiled.tiles) {
        for (const Tiled::Tile& cell : column) {
            if (!map.Contains({cell.X, cell.Y})) continue;
            const auto x = static_cast<size_t>(cell.X), y = static_cast<size_t>(cell.Y);
            if (y >= arr[x].size()) return {};
            BaseTile* tile = arr[x][y];
            if (cell.Gid() == 0) {
                if (tile != nullptr) return {};
                continue;
            }
            auto [kind, added] = kinds.try_emplace(cell.Gid(), Kind{nullptr, nullptr});
            if (added) {
                kind->second.data = Objects::FindData(ctx, static_cast<int32_t>(cell.Gid()));
                if (kind->second.data != nullptr) kind->second.pool = Objects::Pool(ctx, kind->second.data->PrefabName());
            }
            // A cell whose kind the catalogue does not know stays empty on a
            // load; that case takes the ordinary way.
            const ObjectsData* data = kind->second.data;
            if (tile == nullptr || data == nullptr) return {};
            const SceneObject& object = tile->Object();
            if (tile->Id() != static_cast<int32_t>(cell.Gid()) || object.Name() != data->PrefabName()) return {};
            if (child >= parent.ChildCount() || &parent.Child(child) != &object) return {};
            ++child;
            placed.push_back({tile, &cell, tiled.properties.Find(cell.PositionId()), kind->second.pool});
        }
    }
    if (child != parent.ChildCount()) return {};
    return placed;
}

// The tile is in the state its placing left it in: in its cell, with the
// cell's raw word and exactly the cell's (supported) properties. (Its
// activity is its kind's own after placing; without play nothing changes it.)
bool Untouched(const Placed& p) {
    BaseTile& tile = *p.tile;
    if (tile.Position() != Vec2{static_cast<float>(p.cell->X), static_cast<float>(p.cell->Y)}) return false;
    if (tile.RawId() != p.cell->rawGid) return false;
    const auto& authored = tile.OriginProperties();
    if (tile.Properties() != authored) return false;
    size_t supported = 0;
    if (p.properties != nullptr) {
        for (const PropertyPair& pair : *p.properties) {
            const auto key = static_cast<Property>(pair.property);
            if (!tile.IsSupportProperty(key)) continue;
            ++supported;
            const auto it = authored.find(key);
            if (it == authored.end() || it->second != pair.value) return false;
        }
    }
    return supported == authored.size();
}

}  // namespace

bool LevelLoader::Reload(const Tiled& tiled, SceneObject& parent) {
    PlayContext& ctx = PlayContext::Of(parent);
    GameMap* map = GameMap::Instance(ctx);
    if (map == nullptr || &map->Object() != &parent || !parent.ActiveInHierarchy()) return false;
    const std::vector<Placed> placed = MatchTiles(ctx, tiled, *map, parent);
    if (placed.empty()) return false;

    // Whether the map has been played since its tiles were placed: play
    // hands them to the simulator, and every clear takes them back.
    const bool played = !map->Simulator().TileList().empty();
    bool untouched = !played;
    for (size_t i = 0; untouched && i < placed.size(); ++i) untouched = Untouched(placed[i]);

    // The clear, less the tiles' way back to their pools.
    map->Simulator().Clear();
    map->Simulator().OnComplete = nullptr;
    if (!untouched) {
        // Release steps, in clearing order (the grid by columns, as placed):
        // spawned children, links and paths go back to their pools in the
        // order a clear gives them back.
        for (const Placed& p : placed) {
            p.tile->OnRelease();
            p.tile->StopTask();
        }
        // Then the tiles go inactive, last placed first. Every fixture and
        // body of the map leaves the physics world (its broadphase is empty
        // afterwards) and the hand-out below makes them again in placing
        // order, so the broadphase tree is built again as a fresh load builds
        // it: the order in which contacts begin, and so the solver's order,
        // depends on that tree, which is why tiles that stay where they are
        // still lose their fixtures. Taken down in the reverse of their
        // creation, the tree's nodes go back to its free list about the way
        // they were first handed out, and each fixture is found at the head
        // of the shared static body's list instead of at its end.
        for (size_t i = placed.size(); i-- > 0;) placed[i].tile->Object().SetActive(false);
    }
    map->Sorted().Clear();
    map->OnExit.Raise();
    if (untouched) return true;

    // Hand-out and placing steps, in placing order.
    for (const Placed& p : placed) {
        BaseTile& tile = *p.tile;
        tile.Object().SetActive(true);
        if (p.pool == nullptr || p.pool->SupportInterface()) tile.OnObtain();
        tile.SetPositionForce({static_cast<float>(p.cell->X), static_cast<float>(p.cell->Y)});
        Author(tile, static_cast<int32_t>(p.cell->Gid()), p.cell->rawGid, p.properties);
    }
    return true;
}

}  // namespace qv
