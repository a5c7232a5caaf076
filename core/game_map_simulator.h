#pragma once
// Runs a level: snapshots the game map at each play start, resets every tile
// to its authored state, waits for the game screen, then drives every tile
// once per frame and twice per physics step in a fixed order (leaving a tile
// out of the walk of any hook its kind does not have), keeps its own
// grid (with a stack of up to five tiles per cell) in step with moving tiles,
// counts the play time, watches the stars and restarts after a death.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/array_extensions.h"
#include "core/event.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace qv {

class BaseTile;
class BaseObject;
class GameMap;

class GameMapSimulator : public Cloneable<GameMapSimulator> {
public:
    static constexpr int Depth = 5;

    GameMapSimulator();
    GameMapSimulator(const GameMapSimulator& other);
    ~GameMapSimulator() override;

    // Polled once per frame before play starts; true means "not ready yet".
    std::function<bool()> WaitingForReady;
    Event<> OnPreStart;
    std::function<void(double)> OnComplete;

    void SetGameMap(GameMap* map);
    void Clear();
    void ClearDynamicHandlers();
    void Reset();
    void Play();
    void Stop();
    void Restart();
    bool IsComplete() const { return isComplete_; }
    bool IsPlaying() const { return isPlaying_; }
    double PlayTime() const { return playTime_; }
    bool RestartPending() const { return reqReset_; }
    Vec2i Size() const;
    BaseTile* Get(Vec2i pos) const;
    BaseTile* Get(int x, int y) const { return Get(Vec2i{x, y}); }
    // The cell's stack of Depth entries; nullptr outside the grid.
    const std::vector<BaseTile*>* GetArr(Vec2i pos) const;
    void OnMovedTile(BaseTile* tile, Vec2i src, Vec2i dst);
    static bool IsNonTile(const BaseTile* tile);
    void RegisterUpdateHandler(BaseObject* obj);
    void UnregisterUpdateHandler(BaseObject* obj);
    const std::vector<BaseTile*>& TileList() const { return tileList_; }
    // A tile's transform changed (its own move, a body writing its pose back,
    // a parent moving): it is visited by the next fixed walk to record its
    // position. `slot` is the tile's place in TileList(); a slot that is out
    // of date (another map) is ignored.
    void OnTileMoved(const BaseObject& tile, uint32_t slot);

    // Engine entry points.
    void FrameUpdate(float deltaTime) override;
    void StepUpdate(float fixedDeltaTime) override;
    void OnDestroyed() override;

private:
    double StepSeconds() const;
    Task<> PlayTask(CancellationToken token);
    Task<> CompletionMonitor(CancellationToken token);
    template <typename T>
    void Snapshot(const std::vector<T*>& list);
    void FixedUpdateSnapshot(float dt);
    // The fixed walk over tileList_: tiles with a body or OnFixedUpdate, and
    // tiles that moved since their position was last recorded (recording an
    // unmoved tile again would write the same values).
    void FixedUpdateTiles(float dt);
    // The next index >= `from` of tileList_ the fixed walk visits, or npos.
    size_t NextFixedVisit(size_t from) const;
    void VisitFixed(BaseObject& obj, float dt);
    void LateFixedUpdateSnapshot(float dt);
    // The tiles of tileList_ (in its order) whose kind has OnLateFixedUpdate
    // or OnUpdate; tiles without a hook are left out of those walks.
    void SortHookLists();
    void CancelSource();

    GameMap* map_ = nullptr;
    std::vector<BaseTile*> tileList_;
    std::vector<BaseTile*> lateUpdateTiles_;
    std::vector<BaseTile*> frameUpdateTiles_;
    // One bit per tile of tileList_: walked every step (a body or
    // OnFixedUpdate), and moved since its position was last recorded.
    std::vector<uint64_t> fixedWalkBits_;
    std::vector<uint64_t> movedBits_;
    // The running fixed walk's next index into tileList_ (npos: no walk).
    size_t walkCursor_ = static_cast<size_t>(-1);
    Grid<BaseTile> tileArr_;
    StackGrid<BaseTile> tileArrDepth_;
    std::vector<BaseObject*> dynamicUpdateHandlers_;
    std::vector<BaseObject*> tempList_;
    std::optional<CancellationSource> cancellationTokenSource_;
    bool isComplete_ = false;
    double playTime_ = 0.0;
    bool reqReset_ = false;
    float reqResetDelay_ = 0.0f;
    bool isPlaying_ = false;
};

// Fixed-step waits for timed tile behaviour.
struct TimeTask {
    // Waits whole physics steps until `delay` seconds of fixed-step time have
    // passed; returns the overshoot (zero or negative).
    static Task<float> Wait(float delay, CancellationToken token);
    static Task<> WaitForFixedUpdate(CancellationToken token);
};

}  // namespace qv
