#pragma once
// The single grid of the level being played or edited: the authored layout
// of tiles by cell [x][y], the size, the tile groups, and the entry points
// that start, stop, clear and resize the level.
#include <string_view>
#include <vector>

#include "core/array_extensions.h"
#include "core/event.h"
#include "core/object_list.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace qv {

class BaseTile;
class BaseObject;
class GameMapSimulator;

class GameMap : public Cloneable<GameMap> {
public:
    static constexpr int DefaultWidth = 25;
    static constexpr int DefaultHeight = 15;
    static constexpr int MaxWidth = 45;
    static constexpr int MaxHeight = 15;

    GameMap();
    GameMap(const GameMap& other);
    ~GameMap() override;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    // The game map of the scene (nullptr when there is none).
    static GameMap* Instance();
    // The live map's simulator; null when there is no map.
    static GameMapSimulator* CurrentSimulator();
    static Event<> OnPlay;
    static Event<> OnExit;

    // --- static entry points on the instance ---
    // Starts play with the tiles under the map; nullptr when it has none.
    static GameMapSimulator* Play();
    static void Clear();
    static void Release();
    static void SetSize(Vec2i size);
    static bool Put(BaseTile* tile);
    static BaseTile* Remove(BaseTile* tile);
    static BaseTile* Remove(Vec2i pos);
    static BaseTile* Remove(int x, int y) { return Remove(Vec2i{x, y}); }
    static BaseTile* Get(Vec2i pos);
    static BaseTile* Get(int x, int y) { return Get(Vec2i{x, y}); }
    static bool IsInside(Vec2i pos);
    static bool IsOutside(Vec2i pos) { return !IsInside(pos); }
    static bool IsOutside(const BaseObject& obj);
    static bool IsEndOf(Vec2i pos);
    static const std::vector<BaseTile*>& GetObjectsWithTag(std::string_view tag);
    static bool IsPlaying();
    static void DisableRGB();
    static void EnableRGB();

    // --- instance operations ---
    void Stop();
    void SetSizeDefault() { SetSize({DefaultWidth, DefaultHeight}); }
    bool IsValidTilePosition(int x, int y) const;
    int CollectTilesInChildren();

    Vec2i Size() const { return size_; }
    Grid<BaseTile>& TileArr() { return tileArr_; }
    ObjectList& Sorted() { return sortedObjects_; }
    GameMapSimulator& Simulator();
    IBall* Player() const { return sortedObjects_.player; }
    void SetPlayer(IBall* ball) { sortedObjects_.player = ball; }
    const std::vector<BaseTile*>& Stars() const { return sortedObjects_.stars; }

private:
    Task<> WaitForCatalogueThenPlay();
    void ReleaseTiles();
    void SetSizeInstance(Vec2i size);
    bool PutInstance(BaseTile* tile);

    Vec2i size_{DefaultWidth, DefaultHeight};
    Grid<BaseTile> tileArr_;
    ObjectList sortedObjects_;
    GameMapSimulator* simulator_ = nullptr;
};

}  // namespace qv
