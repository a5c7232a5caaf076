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
class PlayContext;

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

    // The game map of the session's scene (nullptr when there is none).
    static GameMap* Instance(const PlayContext& ctx);
    // The session's live map's simulator; null when there is no map.
    static GameMapSimulator* CurrentSimulator(const PlayContext& ctx);
    // Raised when play starts and when the level is cleared.
    Event<> OnPlay;
    Event<> OnExit;

    // --- static entry points on the session's map (no map: nothing happens,
    // queries answer as for an empty default-size grid) ---
    // Starts play with the tiles under the map; nullptr when it has none.
    static GameMapSimulator* Play(const PlayContext& ctx);
    static void Clear(const PlayContext& ctx);
    static void Release(const PlayContext& ctx);
    static void SetSize(const PlayContext& ctx, Vec2i size);
    static bool Put(const PlayContext& ctx, BaseTile* tile);
    static BaseTile* Remove(const PlayContext& ctx, BaseTile* tile);
    static BaseTile* Remove(const PlayContext& ctx, Vec2i pos);
    static BaseTile* Remove(const PlayContext& ctx, int x, int y) { return Remove(ctx, Vec2i{x, y}); }
    static BaseTile* Get(const PlayContext& ctx, Vec2i pos);
    static BaseTile* Get(const PlayContext& ctx, int x, int y) { return Get(ctx, Vec2i{x, y}); }
    static bool IsInside(const PlayContext& ctx, Vec2i pos);
    static bool IsOutside(const PlayContext& ctx, Vec2i pos) { return !IsInside(ctx, pos); }
    static bool IsOutside(const PlayContext& ctx, const BaseObject& obj);
    static bool IsEndOf(const PlayContext& ctx, Vec2i pos);
    static const std::vector<BaseTile*>& GetObjectsWithTag(const PlayContext& ctx, std::string_view tag);
    static bool IsPlaying(const PlayContext& ctx);
    static void DisableRGB(const PlayContext& ctx);
    static void EnableRGB(const PlayContext& ctx);

    // --- instance operations ---
    GameMapSimulator* PlayInstance();
    void ClearInstance();
    void ReleaseTiles();
    void SetSizeInstance(Vec2i size);
    bool PutInstance(BaseTile* tile);
    BaseTile* RemoveAt(Vec2i pos);
    BaseTile* TileAt(Vec2i pos) const;
    bool Contains(Vec2i pos) const { return ArrayExtensions::IsWithinRange(pos, size_); }
    void Stop();
    void SetSizeDefault() { SetSizeInstance({DefaultWidth, DefaultHeight}); }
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

    Vec2i size_{DefaultWidth, DefaultHeight};
    Grid<BaseTile> tileArr_;
    ObjectList sortedObjects_;
    GameMapSimulator* simulator_ = nullptr;
};

}  // namespace qv
