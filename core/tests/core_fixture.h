/*
 * Gives each test its own session: SetUp registers the tile factories, loads the inline catalogue
 * and templates, adds the map and runs one iteration before the journal is connected. A test then
 * places tiles, drives the engine with Steps and reads the order of hook calls from the journal.
 * The factories take no arguments, so probes reach the journal and their switches through static
 * members, which all probes share.
 */
#pragma once
// A headless engine with a small catalogue, a game map and recording tile
// kinds, for scenario tests of the play field.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base_block.h"
#include "core/base_tile.h"
#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "core/tile_kinds.h"
#include "core/tile_placement.h"
#include "engine/runtime/engine.h"

namespace qv::test {

using Journal = std::vector<std::string>;

// A tile that writes every driven hook into a journal.
class ProbeTile : public Cloneable<ProbeTile, BaseTile> {
public:
    // Null makes the probes silent. The pointer owns nothing: during a test it targets the
    // fixture's own journal member.
    static inline Journal* journal = nullptr;
    // Switches off the three per-step notes only. Reset and start are still written, so a test can
    // run many steps and compare a short journal.
    static inline bool recordSteps = true;
    // Run by every probe's OnFixedUpdate, when set.
    static inline std::function<void(ProbeTile&)> fixedAction;

    void OnReset() override {
        BaseTile::OnReset();
        Note("reset");
    }
    void OnStart() override { Note("start"); }
    void OnUpdate(float) override {
        if (recordSteps) Note("frame");
    }
    void OnFixedUpdate(float) override {
        if (recordSteps) Note("fixed");
        // Runs for each probe after its note, so an action meant for one tile must compare its
        // argument with that tile.
        if (fixedAction) fixedAction(*this);
    }
    void OnLateFixedUpdate(float) override {
        if (recordSteps) Note("late");
    }
    // Two templates create this class, so the object's name decides whether a probe counts as a
    // star.
    uint32_t Groups() const override { return Object().Name() == "TestStar" ? TileGroupStar : TileGroupNone; }

private:
    void Note(const char* what) {
        // The column is written but not the row: probes at (1, 0) and (1, 3) both give
        // "Probe@1:frame".
        if (journal != nullptr) journal->push_back(Object().Name() + "@" + std::to_string(TileX()) + ":" + what);
    }
};

// A stand-in for the ball: only the part the play field sees.
// It records what the blocks ask of it.
class TestBall : public Cloneable<TestBall, BaseTile>, public IBall {
public:
    bool dead = false;
    bool ignore = false;
    bool holding = false;
    int normalStates = 0;
    std::vector<float> jumps;
    bool IsDead() const override { return dead; }
    Player& AsPlayer() override { throw std::logic_error("the play-field tests have no Player"); }
    BaseTile& BallTile() override { return *this; }
    IBall* AsBall() override { return this; }
    bool IsNonTile() const override { return true; }
    bool IgnoreCollision() const override { return ignore; }
    bool IsHolding() const override { return holding; }
    void Die() override { dead = true; }
    void Jump(float value) override {
        jumps.push_back(value);
        // Only the vertical part changes: a jump of 2 gives a vertical speed of 17 and keeps the
        // horizontal speed.
        SetVelocity({Velocity().x, value * 8.5f});
    }
    void SetNormalState() override { ++normalStates; }
    void SetVelocityX(float x) override { SetVelocity({x, Velocity().y}); }
    // Clears the death flag alone; the recorded jumps and the normalStates count carry on across
    // restarts.
    void OnReset() override {
        BaseTile::OnReset();
        dead = false;
    }
};

// The tile tests depend on the differences here: 102 is 101's counterpart with AlwaysUp, 150 has
// no properties, and property 26 of 101 is not public.
inline constexpr const char* kCatalogue = R"({"Items":[
  {"Id":1,"Name":"Player","Prefab":"TestBall"},
  {"Id":11,"Name":"Star","Prefab":"TestStar"},
  {"Id":101,"Name":"Normal","Prefab":"Probe","Properties":[
     {"Property":27,"Type":6,"Default":0,"Min":0,"Max":7,"Public":true},
     {"Property":26,"Type":1,"Default":3,"Min":0,"Max":10,"Public":false}]},
  {"Id":102,"Name":"NormalQuarter","Prefab":"Probe","AlwaysUp":true,"Properties":[
     {"Property":27,"Type":6,"Default":0,"Min":0,"Max":7,"Public":true}]},
  {"Id":150,"Name":"Bare","Prefab":"Probe"},
  {"Id":160,"Name":"Block","Prefab":"TestBlock","Properties":[
     {"Property":104,"Type":2,"Default":0,"Min":0,"Max":1,"Public":true}]},
  {"Id":161,"Name":"RealBall","Prefab":"TestBallBody"}
]})";

// A template name that SetUp does not register would behave as a plain tile and write nothing to
// the journal. TestBall and TestBallBody create the same class, but only the second has a body and
// a collider.
inline constexpr const char* kTemplates = R"({"Templates":[
  {"Name":"Probe","Layer":7,"Tile":{"Id":101}},
  {"Name":"TestStar","Layer":17,"Tile":{"Id":11}},
  {"Name":"TestBall","Tag":"Player","Layer":6,"Tile":{"Id":1}},
  {"Name":"TestBlock","Layer":7,"Colliders":[{"Shape":"Box","Size":[1,1]}],"Tile":{"Id":160}},
  {"Name":"TestBallBody","Tag":"Player","Layer":6,"Body":{"Type":"Dynamic","FreezeRotation":true},
   "Colliders":[{"Shape":"Circle","Radius":0.2,"Friction":0,"Bounciness":0}],"Tile":{"Id":161}}
]})";

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TileKinds& kinds = ctx.Kinds();
        kinds.Register("Probe", [] { return std::make_unique<ProbeTile>(); });
        kinds.Register("TestStar", [] { return std::make_unique<ProbeTile>(); });
        kinds.Register("TestBall", [] { return std::make_unique<TestBall>(); });
        kinds.Register("TestBlock", [] { return std::make_unique<BaseBlock>(); });
        kinds.Register("TestBallBody", [] { return std::make_unique<TestBall>(); });
        ASSERT_TRUE(Objects::Load(ctx, kCatalogue, kTemplates));
        mapObject = &engine.GetScene().CreateObject("GameMap");
        map = &mapObject->AddComponent<GameMap>();
        Steps(1);  // the map's first frame: its automatic play finds no tiles yet
        ProbeTile::journal = &journal;
        ProbeTile::recordSteps = true;
    }
    void TearDown() override {
        // Statics outlive the fixture: journal would point at a destroyed member, and fixedAction
        // may hold references to a test's local variables.
        ProbeTile::journal = nullptr;
        ProbeTile::fixedAction = nullptr;
    }

    // Places a tile of catalogue id `id` at (x, y) the way the loader does.
    BaseTile* Place(int32_t id, int x, int y) { return TilePlacement::Place(*map, id, {x, y}); }

    void Steps(int n) { engine.RunHeadless(n); }

    // Must stay declared before engine, which is initialised from it in member order.
    PlayContext ctx;
    Engine& engine = ctx.GetEngine();
    SceneObject* mapObject = nullptr;
    GameMap* map = nullptr;
    Journal journal;
};

}  // namespace qv::test
