/*
 * Holds the authored grid and its sorted groups, and feeds them to the simulator, which plays on
 * its own copy of the grid. The static functions find the session's map through the play context
 * and forward to the instance. Starting play registers the tiles found under the map object, gives
 * the grid to the simulator, resets it and only then starts it. The grid and the groups hold plain
 * pointers to the tiles, so releasing tiles has to empty both.
 */
#include "core/game_map.h"

#include "core/base_tile.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "mapdata/color_table.h"
#include "mapdata/tile_word.h"

namespace qv {

GameMap::GameMap() : tileArr_(ArrayExtensions::Resize<BaseTile>(nullptr, {DefaultWidth, DefaultHeight})) {}

// The tiles belong to the source map, so a copy takes over the size but starts with empty cells
// and no simulator until OnCreated finds or adds one.
GameMap::GameMap(const GameMap& other)
    : Cloneable<GameMap>(other),
      size_(other.size_),
      tileArr_(ArrayExtensions::Resize<BaseTile>(nullptr, other.size_)) {}

GameMap::~GameMap() = default;

void GameMap::OnCreated() {
    if (PlayContext* ctx = PlayContext::Find(Object())) ctx->SetMap(this);
    simulator_ = Object().GetComponent<GameMapSimulator>();
    if (simulator_ == nullptr) simulator_ = &Object().AddComponent<GameMapSimulator>();
}

void GameMap::OnDestroyed() {
    // The context is cleared only if it still names this map; another map may have registered
    // itself since.
    if (PlayContext* ctx = PlayContext::Find(Object()); ctx != nullptr && ctx->Map() == this) ctx->SetMap(nullptr);
}

void GameMap::OnFirstFrame() { WaitForCatalogueThenPlay().Forget(); }

Task<> GameMap::WaitForCatalogueThenPlay() {
    for (;;) {
        // The context is looked up again every frame, so the wait also covers a map that has no
        // context yet.
        const PlayContext* ctx = PlayContext::Find(Object());
        if (ctx != nullptr && Objects::IsDone(*ctx)) break;
        co_await Tasks::NextFrame();
    }
    PlayInstance();
}

GameMap* GameMap::Instance(const PlayContext& ctx) { return ctx.Map(); }

// Needs OnCreated to have run, which sets the pointer; CurrentSimulator is the variant that can
// answer null.
GameMapSimulator& GameMap::Simulator() { return *simulator_; }

GameMapSimulator* GameMap::CurrentSimulator(const PlayContext& ctx) {
    GameMap* map = ctx.Map();
    return map != nullptr ? map->simulator_ : nullptr;
}

GameMapSimulator* GameMap::Play(const PlayContext& ctx) {
    GameMap* map = ctx.Map();
    return map != nullptr ? map->PlayInstance() : nullptr;
}

GameMapSimulator* GameMap::PlayInstance() {
    // ClearInstance leaves the map object inactive, so it is switched on first. With no tiles the
    // map stays active, but OnPlay is not raised and the simulator is not touched.
    Object().SetActive(true);
    if (CollectTilesInChildren() == 0) return nullptr;
    GameMapSimulator& sim = Simulator();
    // SetGameMap must come first because it copies the grid that Reset then walks, and Reset ends
    // by stopping, so Play has to be last.
    sim.SetGameMap(this);
    sim.Reset();
    sim.Play();
    OnPlay.Raise();
    if (Engine* engine = Engine::Of(Object())) engine->SetAutoSimulation(true);
    return &sim;
}

void GameMap::Stop() {
    // Puts the tiles back in their authored cells. The grid keeps them, while the groups stay
    // empty until tiles are registered again.
    Simulator().Reset();
    sortedObjects_.Clear();
}

void GameMap::Clear(const PlayContext& ctx) {
    if (GameMap* map = ctx.Map()) map->ClearInstance();
}

void GameMap::ClearInstance() {
    // The simulator drops its tile pointers before the tiles are released. OnComplete is removed
    // so that a later level cannot report to this level's listener, and OnExit is raised last,
    // when the grid is already empty.
    Simulator().Clear();
    Simulator().OnComplete = nullptr;
    ReleaseTiles();
    Object().SetActive(false);
    OnExit.Raise();
}

void GameMap::Release(const PlayContext& ctx) {
    if (GameMap* map = ctx.Map()) map->ReleaseTiles();
}

void GameMap::ReleaseTiles() {
    for (auto& column : tileArr_) {
        for (auto& cell : column) {
            if (cell != nullptr) cell->Release();
            cell = nullptr;
        }
    }
    // A tile still under the map that the grid no longer holds (another tile
    // took its cell: play started again without a load registers every tile
    // in the cell it stands in) goes back to its pool too, in child order, so
    // that nothing of the last level stays under the map.
    std::vector<BaseObject*> strays;
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        if (auto* obj = Object().Child(i).GetComponent<BaseObject>()) strays.push_back(obj);
    }
    // The strays are gathered before the first release, because a release may take an object out
    // from under the map and shift the child indices.
    for (BaseObject* obj : strays) obj->Release();
    sortedObjects_.Clear();
}

void GameMap::SetSize(const PlayContext& ctx, Vec2i size) {
    if (GameMap* map = ctx.Map()) map->SetSizeInstance(size);
}

void GameMap::SetSizeInstance(Vec2i size) {
    Grid<BaseTile> resized = ArrayExtensions::Resize(&tileArr_, size);
    // Tiles that Resize has left in the old grid did not go into the new one and are released
    // here, before the old grid is replaced.
    for (auto& column : tileArr_) {
        for (BaseTile* t : column) {
            if (t != nullptr) Objects::Release(PlayContext::Of(Object()), t);
        }
    }
    tileArr_ = std::move(resized);
    size_ = size;
}

int GameMap::CollectTilesInChildren() {
    std::vector<BaseTile*> tiles;
    for (size_t i = 0; i < Object().ChildCount(); ++i) Object().Child(i).GetComponentsInChildren(tiles, true);
    if (tiles.empty()) return 0;
    // PutInstance checks a cell against size_ alone and then indexes the grid, so the two must
    // agree first: a size of 25 by 15 needs 25 columns of 15 cells.
    const bool sized = tileArr_.size() == static_cast<size_t>(size_.x) &&
                       (tileArr_.empty() || tileArr_[0].size() == static_cast<size_t>(size_.y));
    if (!sized) SetSizeInstance(size_);
    // Every tile is inserted into the groups again below, so old entries would otherwise appear
    // twice.
    sortedObjects_.Clear();
    for (BaseTile* t : tiles) PutInstance(t);
    // Counts the tiles found, including those that PutInstance refused for standing outside the
    // grid.
    return static_cast<int>(tiles.size());
}

bool GameMap::Put(const PlayContext& ctx, BaseTile* tile) {
    GameMap* map = ctx.Map();
    return map != nullptr && map->PutInstance(tile);
}

bool GameMap::PutInstance(BaseTile* tile) {
    if (tile == nullptr) return false;
    const Vec2i cell = tile->TilePosition();
    if (!ArrayExtensions::IsWithinRange(cell, size_)) return false;
    if (IBall* ball = tile->AsBall(); ball != nullptr && tile->Object().CompareTag("Player")) {
        sortedObjects_.player = ball;
    }
    sortedObjects_.Insert(tile);
    // The last tile put in a cell takes it, but an earlier one stays in the groups.
    tileArr_[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = tile;
    return true;
}

BaseTile* GameMap::Remove(const PlayContext& ctx, BaseTile* tile) {
    return tile != nullptr ? Remove(ctx, tile->TilePosition()) : nullptr;
}

BaseTile* GameMap::Remove(const PlayContext& ctx, Vec2i pos) {
    GameMap* map = ctx.Map();
    return map != nullptr ? map->RemoveAt(pos) : nullptr;
}

BaseTile* GameMap::RemoveAt(Vec2i pos) {
    if (!Contains(pos)) return nullptr;
    BaseTile*& cell = tileArr_[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)];
    BaseTile* tile = cell;
    cell = nullptr;
    if (tile != nullptr) sortedObjects_.Remove(tile);
    // The tile is only taken out of the grid and the groups, not released; that is left to the
    // caller.
    return tile;
}

BaseTile* GameMap::Get(const PlayContext& ctx, Vec2i pos) {
    const GameMap* map = ctx.Map();
    return map != nullptr ? map->TileAt(pos) : nullptr;
}

BaseTile* GameMap::TileAt(Vec2i pos) const {
    if (!Contains(pos)) return nullptr;
    const auto x = static_cast<size_t>(pos.x), y = static_cast<size_t>(pos.y);
    // Contains goes by size_, so the real dimensions of the grid are checked as well before
    // indexing.
    if (x >= tileArr_.size() || y >= tileArr_[x].size()) return nullptr;
    return tileArr_[x][y];
}

bool GameMap::IsInside(const PlayContext& ctx, Vec2i pos) {
    const GameMap* map = ctx.Map();
    return map != nullptr && map->Contains(pos);
}

bool GameMap::IsValidTilePosition(int x, int y) const { return ArrayExtensions::IsWithinRange({x, y}, size_); }

bool GameMap::IsOutside(const PlayContext& ctx, const BaseObject& obj) {
    const Vec2 p = obj.Position();
    const GameMap* map = ctx.Map();
    const int width = map != nullptr ? map->size_.x : DefaultWidth;
    // The margin is two cells: at width 25 an object is outside from x = 27 on, and at 26.9 it is
    // not. The vertical limits are fixed and do not follow the map's height.
    return p.y <= -2.0f || p.y >= 17.0f || p.x <= -2.0f || p.x >= static_cast<float>(width + 2);
}

bool GameMap::IsEndOf(const PlayContext& ctx, Vec2i pos) {
    const GameMap* map = ctx.Map();
    const Vec2i size = map != nullptr ? map->size_ : Vec2i{DefaultWidth, DefaultHeight};
    // True for border cells and for everything beyond them. At 25 by 15 those are x <= 0, x >= 24,
    // y <= 0 and y >= 14.
    return pos.x <= 0 || pos.y <= 0 || pos.x + 1 >= size.x || pos.y + 1 >= size.y;
}

const std::vector<BaseTile*>& GameMap::GetObjectsWithTag(const PlayContext& ctx, std::string_view tag) {
    GameMap* map = ctx.Map();
    return map != nullptr ? map->sortedObjects_.WithTag(tag) : ObjectList::Empty();
}

bool GameMap::IsPlaying(const PlayContext& ctx) {
    const GameMap* map = ctx.Map();
    return map != nullptr && map->simulator_ != nullptr && map->simulator_->IsPlaying();
}

void GameMap::DisableRGB(const PlayContext& ctx) {
    GameMap* map = ctx.Map();
    if (map == nullptr) return;
    const auto classic = ColorTable::GetClassic(1);
    for (BaseTile* t : map->sortedObjects_.normals) t->SetColor(classic);
    for (BaseTile* t : map->sortedObjects_.spikes) t->SetColor(classic);
}

void GameMap::EnableRGB(const PlayContext& ctx) {
    GameMap* map = ctx.Map();
    if (map == nullptr) return;
    // The authored colour is decoded from the raw tile word, so DisableRGB has no need to save the
    // colours it paints over.
    for (BaseTile* t : map->sortedObjects_.normals) t->SetColor(TileWord::ExtractColor(t->RawId()));
    for (BaseTile* t : map->sortedObjects_.spikes) t->SetColor(TileWord::ExtractColor(t->RawId()));
}

}  // namespace qv
