#include "core/game_map.h"

#include "core/base_tile.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "mapdata/color_table.h"
#include "mapdata/tile_word.h"

namespace qv {

namespace {
GameMap* instance = nullptr;
}  // namespace

Event<> GameMap::OnPlay;
Event<> GameMap::OnExit;

GameMap::GameMap() : tileArr_(ArrayExtensions::Reszie<BaseTile>(nullptr, {DefaultWidth, DefaultHeight})) {}

GameMap::GameMap(const GameMap& other)
    : Cloneable<GameMap>(other),
      size_(other.size_),
      tileArr_(ArrayExtensions::Reszie<BaseTile>(nullptr, other.size_)) {}

GameMap::~GameMap() {
    if (instance == this) instance = nullptr;
}

void GameMap::OnCreated() {
    instance = this;
    simulator_ = Object().GetComponent<GameMapSimulator>();
    if (simulator_ == nullptr) simulator_ = &Object().AddComponent<GameMapSimulator>();
}

void GameMap::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void GameMap::OnFirstFrame() { WaitForCatalogueThenPlay().Forget(); }

Task<> GameMap::WaitForCatalogueThenPlay() {
    while (!Objects::IsDone()) co_await Tasks::NextFrame();
    Play();
}

GameMap* GameMap::Instance() { return instance; }

GameMapSimulator& GameMap::Simulator() { return *simulator_; }

GameMapSimulator* GameMap::CurrentSimulator() { return instance != nullptr ? instance->simulator_ : nullptr; }

GameMapSimulator* GameMap::Play() {
    GameMap* map = instance;
    if (map == nullptr) return nullptr;
    map->Object().SetActive(true);
    if (map->CollectTilesInChildren() == 0) return nullptr;
    GameMapSimulator& sim = map->Simulator();
    sim.SetGameMap(map);
    sim.Reset();
    sim.Play();
    OnPlay.Raise();
    if (Engine* engine = Engine::Current()) engine->SetAutoSimulation(true);
    return &sim;
}

void GameMap::Stop() {
    Simulator().Reset();
    sortedObjects_.Clear();
}

void GameMap::Clear() {
    GameMap* map = instance;
    if (map == nullptr) return;
    map->Simulator().Clear();
    map->Simulator().OnComplete = nullptr;
    Release();
    map->Object().SetActive(false);
    OnExit.Raise();
}

void GameMap::Release() {
    if (instance != nullptr) instance->ReleaseTiles();
}

void GameMap::ReleaseTiles() {
    for (auto& column : tileArr_) {
        for (auto& cell : column) {
            if (cell != nullptr) cell->Release();
            cell = nullptr;
        }
    }
    sortedObjects_.Clear();
}

void GameMap::SetSize(Vec2i size) {
    if (instance != nullptr) instance->SetSizeInstance(size);
}

void GameMap::SetSizeInstance(Vec2i size) {
    Grid<BaseTile> resized = ArrayExtensions::Reszie(&tileArr_, size);
    for (auto& column : tileArr_) {
        for (BaseTile* t : column) {
            if (t != nullptr) Objects::Release(t);
        }
    }
    tileArr_ = std::move(resized);
    size_ = size;
}

int GameMap::CollectTilesInChildren() {
    std::vector<BaseTile*> tiles;
    for (size_t i = 0; i < Object().ChildCount(); ++i) Object().Child(i).GetComponentsInChildren(tiles, true);
    if (tiles.empty()) return 0;
    const bool sized = tileArr_.size() == static_cast<size_t>(size_.x) &&
                       (tileArr_.empty() || tileArr_[0].size() == static_cast<size_t>(size_.y));
    if (!sized) SetSizeInstance(size_);
    sortedObjects_.Clear();
    for (BaseTile* t : tiles) PutInstance(t);
    return static_cast<int>(tiles.size());
}

bool GameMap::Put(BaseTile* tile) { return instance != nullptr && instance->PutInstance(tile); }

bool GameMap::PutInstance(BaseTile* tile) {
    if (tile == nullptr) return false;
    const Vec2i cell = tile->TilePosition();
    if (!ArrayExtensions::IsWithinRange(cell, size_)) return false;
    if (IBall* ball = tile->AsBall(); ball != nullptr && tile->Object().CompareTag("Player")) {
        sortedObjects_.player = ball;
    }
    sortedObjects_.Insert(tile);
    tileArr_[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = tile;
    return true;
}

BaseTile* GameMap::Remove(BaseTile* tile) { return tile != nullptr ? Remove(tile->TilePosition()) : nullptr; }

BaseTile* GameMap::Remove(Vec2i pos) {
    GameMap* map = instance;
    if (map == nullptr || !IsInside(pos)) return nullptr;
    BaseTile*& cell = map->tileArr_[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)];
    BaseTile* tile = cell;
    cell = nullptr;
    if (tile != nullptr) map->sortedObjects_.Remove(tile);
    return tile;
}

BaseTile* GameMap::Get(Vec2i pos) {
    GameMap* map = instance;
    if (map == nullptr || !IsInside(pos)) return nullptr;
    const auto x = static_cast<size_t>(pos.x), y = static_cast<size_t>(pos.y);
    if (x >= map->tileArr_.size() || y >= map->tileArr_[x].size()) return nullptr;
    return map->tileArr_[x][y];
}

bool GameMap::IsInside(Vec2i pos) {
    GameMap* map = instance;
    return map != nullptr && ArrayExtensions::IsWithinRange(pos, map->size_);
}

bool GameMap::IsValidTilePosition(int x, int y) const { return ArrayExtensions::IsWithinRange({x, y}, size_); }

bool GameMap::IsOutside(const BaseObject& obj) {
    const Vec2 p = obj.Position();
    const int width = instance != nullptr ? instance->size_.x : DefaultWidth;
    return p.y <= -2.0f || p.y >= 17.0f || p.x <= -2.0f || p.x >= static_cast<float>(width + 2);
}

bool GameMap::IsEndOf(Vec2i pos) {
    const Vec2i size = instance != nullptr ? instance->size_ : Vec2i{DefaultWidth, DefaultHeight};
    return pos.x <= 0 || pos.y <= 0 || pos.x + 1 >= size.x || pos.y + 1 >= size.y;
}

const std::vector<BaseTile*>& GameMap::GetObjectsWithTag(std::string_view tag) {
    return instance != nullptr ? instance->sortedObjects_.WithTag(tag) : ObjectList::Empty();
}

bool GameMap::IsPlaying() { return instance != nullptr && instance->simulator_ != nullptr && instance->simulator_->IsPlaying(); }

void GameMap::DisableRGB() {
    GameMap* map = instance;
    if (map == nullptr) return;
    const auto classic = ColorTable::GetClassic(1);
    for (BaseTile* t : map->sortedObjects_.normals) t->SetColor(classic);
    for (BaseTile* t : map->sortedObjects_.spikes) t->SetColor(classic);
}

void GameMap::EnableRGB() {
    GameMap* map = instance;
    if (map == nullptr) return;
    for (BaseTile* t : map->sortedObjects_.normals) t->SetColor(TileWord::ExtractColor(t->RawId()));
    for (BaseTile* t : map->sortedObjects_.spikes) t->SetColor(TileWord::ExtractColor(t->RawId()));
}

}  // namespace qv
