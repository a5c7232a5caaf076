/*
 * Runs the level: it keeps a working copy of the map's grid with a stack of tiles per cell, calls
 * the tiles' step and frame hooks, and times the play until the stars are collected. SetGameMap
 * fills the grids and the tile list, Reset puts everything back in its authored place, and Play
 * starts a task that waits for readiness and one physics step before the tiles start. The fixed
 * walk uses two bit sets indexed like tileList_, so that tiles with nothing to do are skipped.
 * Hooks may register handlers or replace the map in mid-step, which is why several walks run over
 * snapshots.
 */
#include "core/game_map_simulator.h"

#include <algorithm>
#include <bit>

#include "core/base_tile.h"
#include "core/game_map.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/scheduler.h"
#include "engine/task/waits.h"

namespace qv {

namespace {

// The fixed step of the engine whose tasks are running (the waits of a task
// belong to the scheduler of its session's engine).
double FixedStepSeconds() {
    const TaskScheduler* scheduler = TaskScheduler::Current();
    const Time* clock = scheduler != nullptr ? scheduler->Clock() : nullptr;
    return clock != nullptr ? clock->FixedDeltaTime() : Time::DefaultFixedDeltaTime;
}

float FixedStep() { return static_cast<float>(FixedStepSeconds()); }

}  // namespace

// Asks the engine that owns this object, so it also works when no task is running.
double GameMapSimulator::StepSeconds() const {
    Engine* engine = Engine::Of(Object());
    return engine != nullptr ? engine->GetTime().FixedDeltaTime() : Time::DefaultFixedDeltaTime;
}

GameMapSimulator::GameMapSimulator() {
    ReceiveFrameUpdates();
    ReceiveStepUpdates();
}

// A copy takes over no map, tile list or running play from the source.
GameMapSimulator::GameMapSimulator(const GameMapSimulator& other) : Cloneable<GameMapSimulator>(other) {}

GameMapSimulator::~GameMapSimulator() = default;

// The running tasks use this object, so they must be cancelled before it goes.
void GameMapSimulator::OnDestroyed() { CancelSource(); }

void GameMapSimulator::CancelSource() {
    if (!cancellationTokenSource_) return;
    cancellationTokenSource_->Cancel();
    cancellationTokenSource_->Dispose();
    cancellationTokenSource_.reset();
}

void GameMapSimulator::SetGameMap(GameMap* map) {
    map_ = map;
    const Vec2i size = map != nullptr ? map->Size() : Vec2i{};
    tileArr_ = ArrayExtensions::Resize(&tileArr_, size);
    tileArrDepth_ = ArrayExtensions::Resize(&tileArrDepth_, size, Depth);
    // Empties the grids that were just resized and ends the previous play. With a null map this
    // leaves a simulator of size 0 by 0.
    Clear();
    if (map == nullptr) return;
    auto& grid = map->TileArr();
    for (size_t x = 0; x < grid.size(); ++x) {
        for (size_t y = 0; y < grid[x].size(); ++y) {
            BaseTile* t = grid[x][y];
            if (t == nullptr) continue;
            // Tiles are listed column by column, x outermost, and this is also the order in which
            // their hooks run.
            tileList_.push_back(t);
            if (x < tileArr_.size() && y < tileArr_[x].size()) {
                tileArr_[x][y] = t;
                tileArrDepth_[x][y][0] = t;
            }
        }
    }
    SortHookLists();
}

namespace {

constexpr size_t NoIndex = static_cast<size_t>(-1);

// A tile the fixed walk has nothing to call on but RecordRigidbody.
bool RecordsOnly(const BaseObject& obj) {
    return obj.Body() == nullptr && (obj.StepHooks() & StepHookFixedUpdate) == 0;
}

// The upper part of the index picks the word and the low six bits the position in it: 70 is bit 6
// of word 1.
void SetBit(std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] |= uint64_t{1} << (i & 63); }
void ClearBit(std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] &= ~(uint64_t{1} << (i & 63)); }

}  // namespace

void GameMapSimulator::SortHookLists() {
    lateUpdateTiles_.clear();
    frameUpdateTiles_.clear();
    // Rounds up to whole words: 375 tiles need 6, since five hold only 320.
    const size_t words = (tileList_.size() + 63) / 64;
    fixedWalkBits_.assign(words, 0);
    // Every position is recorded in the first walk.
    movedBits_.assign(words, 0);
    for (size_t i = 0; i < tileList_.size(); ++i) {
        BaseTile* t = tileList_[i];
        if ((t->StepHooks() & StepHookLateFixedUpdate) != 0) lateUpdateTiles_.push_back(t);
        if ((t->StepHooks() & StepHookUpdate) != 0) frameUpdateTiles_.push_back(t);
        // Bodies and hooks are read here once; a tile that gains one later is not marked for the
        // fixed walk until the lists are sorted again.
        if (!RecordsOnly(*t)) SetBit(fixedWalkBits_, i);
        SetBit(movedBits_, i);
        t->SetWalkSlot(static_cast<uint32_t>(i));
    }
}

void GameMapSimulator::OnTileMoved(const BaseObject& tile, uint32_t slot) {
    // A slot can date from an earlier list, so it counts only if that position still holds this
    // very tile.
    if (slot < tileList_.size() && tileList_[slot] == &tile) SetBit(movedBits_, slot);
}

void GameMapSimulator::Clear() {
    Stop();
    ClearDynamicHandlers();
    if (walkCursor_ != NoIndex) {
        // A hook replaced the map during the fixed walk: the walk goes on
        // over the rest of the list it started with, every tile as it was.
        tempList_.assign(tileList_.begin() + static_cast<std::ptrdiff_t>(std::min(walkCursor_, tileList_.size())),
                         tileList_.end());
        // FixedUpdateTiles reads this value after each visit as the sign to finish from tempList_.
        walkCursor_ = NoIndex;
    }
    tileList_.clear();
    fixedWalkBits_.clear();
    movedBits_.clear();
    lateUpdateTiles_.clear();
    frameUpdateTiles_.clear();
    ArrayExtensions::Clear(&tileArr_);
    ArrayExtensions::Clear(&tileArrDepth_);
}

void GameMapSimulator::ClearDynamicHandlers() {
    // Releasing an object may unregister it and change the member list, so the loop runs over a
    // copy.
    const std::vector<BaseObject*> copy = dynamicUpdateHandlers_;
    for (BaseObject* obj : copy) obj->Release();
    dynamicUpdateHandlers_.clear();
}

void GameMapSimulator::Reset() {
    if (map_ == nullptr) return;
    // A reset supersedes a restart that a death had scheduled.
    reqReset_ = false;
    ClearDynamicHandlers();
    const Vec2i size = map_->Size();
    auto& grid = map_->TileArr();
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const auto ux = static_cast<size_t>(x), uy = static_cast<size_t>(y);
            BaseTile* t = ux < grid.size() && uy < grid[ux].size() ? grid[ux][uy] : nullptr;
            if (t != nullptr) t->SetPositionForce(Vec2{static_cast<float>(x), static_cast<float>(y)});
            if (ux >= tileArr_.size() || uy >= tileArr_[ux].size()) continue;
            // An empty authored cell passes this test too, so a tile that moved there during play
            // is taken out of it.
            if (!IsNonTile(t)) {
                tileArr_[ux][uy] = t;
                tileArrDepth_[ux][uy][0] = t;
            }
            for (size_t k = 1; k < static_cast<size_t>(Depth); ++k) tileArrDepth_[ux][uy][k] = nullptr;
        }
    }
    // The hooks run once all positions and both grids are restored, so they do not see a
    // half-reset level.
    for (BaseTile* t : tileList_) t->OnReset();
    // Every position counts as changed, so the next fixed walk records all active tiles afresh.
    for (size_t i = 0; i < tileList_.size(); ++i) SetBit(movedBits_, i);
    Stop();
}

void GameMapSimulator::Play() {
    // Ends the tasks of an earlier play, so that two of them never start the tiles or watch the
    // stars side by side.
    CancelSource();
    cancellationTokenSource_.emplace();
    OnPreStart.Raise();
    PlayTask(cancellationTokenSource_->Token()).Forget();
}

Task<> GameMapSimulator::PlayTask(CancellationToken token) {
    while (WaitingForReady && WaitingForReady()) co_await Tasks::NextFrame(token);
    CompletionMonitor(token).Forget();
    if (Engine* engine = Engine::Of(Object())) engine->SetAutoSimulation(true);
    co_await Tasks::NextStep(token);
    // Set before the hooks, so that an OnStart asking whether the level is playing gets true.
    isPlaying_ = true;
    playTime_ = 0.0;
    for (BaseTile* t : tileList_) t->OnStart();
}

Task<> GameMapSimulator::CompletionMonitor(CancellationToken token) {
    isComplete_ = false;
    if (map_ == nullptr) co_return;
    // A copy, because the map's group can change while this task waits. A star counts as collected
    // once it is inactive in the hierarchy.
    const std::vector<BaseTile*> stars = map_->Stars();
    // A level without stars never completes, and its clock keeps running.
    if (stars.empty()) co_return;
    while (true) {
        const auto collected = static_cast<size_t>(std::count_if(
            stars.begin(), stars.end(), [](const BaseTile* s) { return !s->Object().ActiveInHierarchy(); }));
        if (collected >= stars.size()) break;
        co_await Tasks::NextStep(token);
    }
    // Stops the clock in StepUpdate; the listener gets the time reached so far.
    isComplete_ = true;
    if (OnComplete) OnComplete(playTime_);
}

void GameMapSimulator::Stop() {
    isPlaying_ = false;
    CancelSource();
}

void GameMapSimulator::Restart() {
    Reset();
    Play();
}

Vec2i GameMapSimulator::Size() const {
    if (tileArrDepth_.empty()) return {0, 0};
    return {static_cast<int32_t>(tileArrDepth_.size()), static_cast<int32_t>(tileArrDepth_[0].size())};
}

BaseTile* GameMapSimulator::Get(Vec2i pos) const {
    if (!ArrayExtensions::IsWithinRange(pos, Size())) return nullptr;
    BaseTile* t = tileArr_[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)];
    // An inactive tile is reported as an empty cell, although the grid still holds it. GetArr does
    // not filter, so its callers meet null and inactive entries.
    return t != nullptr && t->Object().ActiveInHierarchy() ? t : nullptr;
}

const std::vector<BaseTile*>* GameMapSimulator::GetArr(Vec2i pos) const {
    if (!ArrayExtensions::IsWithinRange(pos, Size())) return nullptr;
    return &tileArrDepth_[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)];
}

// Stacks stay packed from slot 0. If A, B and C are stacked at src and A leaves, B and C move down
// one slot, the last slot becomes null and tileArr_ shows B there. A move with either end outside
// the grid changes nothing.
void GameMapSimulator::OnMovedTile(BaseTile* tile, Vec2i src, Vec2i dst) {
    const Vec2i size = Size();
    if (!ArrayExtensions::IsWithinRange(dst, size) || !ArrayExtensions::IsWithinRange(src, size)) return;
    if (IsNonTile(tile) || src == dst) return;
    auto& to = tileArrDepth_[static_cast<size_t>(dst.x)][static_cast<size_t>(dst.y)];
    for (auto& entry : to) {
        if (entry == nullptr) {
            entry = tile;
            break;
        }
    }
    auto& from = tileArrDepth_[static_cast<size_t>(src.x)][static_cast<size_t>(src.y)];
    auto it = std::find(from.begin(), from.end(), tile);
    if (it != from.end()) {
        std::move(it + 1, from.end(), it);
        from.back() = nullptr;
    }
    // The destination shows the newest arrival, while the cell left behind falls back to the
    // lowest tile remaining in its stack, or null.
    tileArr_[static_cast<size_t>(dst.x)][static_cast<size_t>(dst.y)] = tile;
    tileArr_[static_cast<size_t>(src.x)][static_cast<size_t>(src.y)] = from[0];
}

bool GameMapSimulator::IsNonTile(const BaseTile* tile) { return tile != nullptr && tile->IsNonTile(); }

void GameMapSimulator::RegisterUpdateHandler(BaseObject* obj) {
    if (obj != nullptr) dynamicUpdateHandlers_.push_back(obj);
}

void GameMapSimulator::UnregisterUpdateHandler(BaseObject* obj) {
    auto it = std::find(dynamicUpdateHandlers_.begin(), dynamicUpdateHandlers_.end(), obj);
    // Removes one entry per call, so an object registered twice stays registered once; an unknown
    // one is ignored.
    if (it != dynamicUpdateHandlers_.end()) dynamicUpdateHandlers_.erase(it);
}

template <typename T>
void GameMapSimulator::Snapshot(const std::vector<T*>& list) {
    // Walking a copy lets a hook register or unregister handlers without disturbing the loop.
    tempList_.clear();
    tempList_.insert(tempList_.end(), list.begin(), list.end());
}

void GameMapSimulator::VisitFixed(BaseObject& obj, float dt) {
    // A tile with neither a body nor OnFixedUpdate only has its position
    // recorded (blocks compare it to tell whether they moved this step).
    if (RecordsOnly(obj)) {
        obj.RecordRigidbody();
        return;
    }
    // The velocity is checked and the body recorded before the hook runs, so the record does not
    // contain what the hook changes.
    obj.CheckMaxVelocity();
    obj.RecordRigidbody();
    obj.OnFixedUpdate(dt);
}

void GameMapSimulator::FixedUpdateSnapshot(float dt) {
    for (size_t i = 0; i < tempList_.size(); ++i) {
        BaseObject* obj = tempList_[i];
        if (obj->Object().ActiveInHierarchy()) VisitFixed(*obj, dt);
    }
}

size_t GameMapSimulator::NextFixedVisit(size_t from) const {
    size_t w = from >> 6;
    // Covers a start just past the last word, such as 128 with 128 tiles in two words.
    if (w >= movedBits_.size()) return NoIndex;
    // The mask drops the positions before the start. From 70, bits 0 to 5 of word 1 are cleared,
    // so with bits 3 and 9 set the answer is 64 + 9 = 73.
    uint64_t bits = (fixedWalkBits_[w] | movedBits_[w]) & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++w >= movedBits_.size()) return NoIndex;
        bits = fixedWalkBits_[w] | movedBits_[w];
    }
    return (w << 6) + static_cast<size_t>(std::countr_zero(bits));
}

void GameMapSimulator::FixedUpdateTiles(float dt) {
    // In list order, as a walk over every tile would go: a tile moved by a
    // hook ahead of it is recorded in this walk, one moved behind it in the
    // next. An inactive tile keeps its mark until it is active again.
    for (size_t i = NextFixedVisit(0); i != NoIndex; i = NextFixedVisit(i + 1)) {
        BaseTile* t = tileList_[i];
        if (!t->Object().ActiveInHierarchy()) continue;
        // Cleared before the visit, so a move made by the tile's own hook marks it again for the
        // next step.
        ClearBit(movedBits_, i);
        // Points at the first tile not yet visited, which is where Clear starts copying if the
        // hook replaces the map.
        walkCursor_ = i + 1;
        VisitFixed(*t, dt);
        if (walkCursor_ == NoIndex) {
            // The list was replaced by the hook (see Clear).
            FixedUpdateSnapshot(dt);
            return;
        }
    }
    // Outside a walk the cursor must hold this value, or Clear would copy tiles for a walk that is
    // not running.
    walkCursor_ = NoIndex;
}

void GameMapSimulator::LateFixedUpdateSnapshot(float dt) {
    for (size_t i = 0; i < tempList_.size(); ++i) {
        BaseObject* obj = tempList_[i];
        if (obj->Object().ActiveInHierarchy()) obj->OnLateFixedUpdate(dt);
    }
}

void GameMapSimulator::StepUpdate(float fixedDeltaTime) {
    if (!isPlaying_) return;
    FixedUpdateTiles(fixedDeltaTime);
    Snapshot(dynamicUpdateHandlers_);
    FixedUpdateSnapshot(fixedDeltaTime);
    Snapshot(lateUpdateTiles_);
    LateFixedUpdateSnapshot(fixedDeltaTime);
    // Taken again because the hooks above may have changed the handlers: one registered during the
    // fixed phase gets its late update in this same step.
    Snapshot(dynamicUpdateHandlers_);
    LateFixedUpdateSnapshot(fixedDeltaTime);
    tempList_.clear();
    if (!isComplete_) playTime_ += StepSeconds();
    // A pending restart is not scheduled again, or every further step with a dead ball would put
    // the delay back to its start.
    if (!reqReset_ && map_ != nullptr) {
        IBall* ball = map_->Player();
        if (ball != nullptr && ball->IsDead()) {
            reqReset_ = true;
            reqResetDelay_ = 0.1f;
        }
    }
}

void GameMapSimulator::FrameUpdate(float deltaTime) {
    if (!isPlaying_) return;
    // The size is read on each pass, so the loop also ends properly when a hook clears the list.
    for (size_t i = 0; i < frameUpdateTiles_.size(); ++i) {
        BaseTile* t = frameUpdateTiles_[i];
        if (t->Object().ActiveInHierarchy()) t->OnUpdate(deltaTime);
    }
    if (reqReset_) {
        // The delay runs in frame time: with frames of 0.04 it goes from 0.1 to 0.06, 0.02 and
        // -0.02, so the restart comes on the third frame.
        reqResetDelay_ -= deltaTime;
        if (reqResetDelay_ <= 0.0f) {
            reqReset_ = false;
            Reset();
            Play();
        }
    }
}

Task<float> TimeTask::Wait(float delay, CancellationToken token) {
    // Fixed steps are not exact binary fractions; a remainder this small
    // counts as the delay having passed, so Wait(0.1) takes five 0.02 steps.
    constexpr float Tolerance = 1e-5f;
    const float step = FixedStep();
    // Even a delay of zero or less waits one step, and the result carries the overshoot: 0 with a
    // 0.02 step returns -0.02.
    if (delay <= 0.0f) {
        co_await Tasks::NextStep(token);
        co_return delay - step;
    }
    while (delay > Tolerance) {
        co_await Tasks::NextStep(token);
        delay -= step;
    }
    // The remainder lets a caller correct its next wait: 0.05 with 0.02 steps takes three steps
    // and returns about -0.01.
    co_return delay;
}

Task<> TimeTask::WaitForFixedUpdate(CancellationToken token) { co_await Tasks::NextStep(token); }

}  // namespace qv
