#pragma once
// A headless engine with a small catalogue for scenario tests of the ball:
// the ball with its controller and sprite, the shadow ball, the spin ring,
// the return marker, a plain block whose kind a test may choose, a
// wall-slide block and a star. Input comes from a scripted timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/ball_kinds.h"
#include "ball/control_input.h"
#include "ball/iwall_slide_face.h"
#include "ball/player.h"
#include "ball/scripted_control_input.h"
#include "core/base_block.h"
#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "core/tile_kinds.h"
#include "core/tile_placement.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"

namespace qv::test {

// A block that reports a chosen kind and counts the stuck reactions it gives.
class KindBlock : public Cloneable<KindBlock, BaseBlock> {
public:
    TileKind kind = TileKind::Other;
    int stuckCalls = 0;
    TileKind Kind() const override { return kind; }
    void OnStuckPlayer(IBall& ball) override {
        ++stuckCalls;
        BaseBlock::OnStuckPlayer(ball);
    }
};

// A wall-slide block with its left face (or its right face) sliding. Contacts
// do nothing: the sliding itself is the ball's.
class TestWallSlide : public Cloneable<TestWallSlide, BaseBlock>, public IWallSlideFace {
public:
    static inline bool leftFace = true;
    bool left = leftFace;
    TileKind Kind() const override { return TileKind::WallSlide; }
    bool EnabledDirection(Vec2i face) const override {
        return (face == Vec2i{-1, 0} && left) || (face == Vec2i{1, 0} && !left);
    }
    void OnCollisionEnterPlayer(IBall&, CollisionDirection, Vec2) override {}
    void OnCollisionStayPlayer(IBall&, CollisionDirection, Vec2) override {}
};

class TestStar : public Cloneable<TestStar, BaseTile> {
public:
    uint32_t Groups() const override { return TileGroupStar; }
};

inline constexpr const char* kBallCatalogue = R"({"Items":[
  {"Id":1,"Name":"Player","Prefab":"Player"},
  {"Id":11,"Name":"Star","Prefab":"TestStar"},
  {"Id":101,"Name":"Normal","Prefab":"TestBlock","Properties":[
     {"Property":104,"Type":2,"Default":0,"Min":0,"Max":1,"Public":true}]},
  {"Id":411,"Name":"WallSlide","Prefab":"TestWallSlide"}
]})";

// The ball's templates mirror the shipped ones in the parts the ball reads.
#define QV_BALL_TEMPLATE(NAME, TAG)                                                                              \
    "{\"Name\":\"" NAME "\",\"Tag\":\"" TAG "\",\"Layer\":6,"                                                    \
    "\"Body\":{\"Type\":\"Dynamic\",\"GravityScale\":1,\"FreezeRotation\":true,\"Bullet\":true},"                 \
    "\"Colliders\":[{\"Shape\":\"Circle\",\"Radius\":0.2,\"Friction\":0,\"Bounciness\":0}],"                     \
    "\"Tile\":{\"Id\":1,\"Controller\":true},"                                                                   \
    "\"Children\":[{\"Name\":\"Sprite\",\"Layer\":6,\"Sprites\":[{\"Sprite\":\"Ball\",\"Size\":[0.4,0.4]}],"     \
    "\"Children\":[{\"Name\":\"ReturnMarker\",\"Active\":false,"                                                 \
    "\"Sprites\":[{\"Sprite\":\"ReturnMarker\",\"Offset\":[0,0.3],\"Role\":\"returnSprite\"}]},"                  \
    "{\"Name\":\"ShadowMarker\",\"Active\":false,"                                                               \
    "\"Sprites\":[{\"Sprite\":\"ShadowMarker\",\"Offset\":[0,0.3],\"Role\":\"shadowSprite\"}]}]}]}"

inline constexpr const char* kBallTemplates =
    "{\"Templates\":["  //
    QV_BALL_TEMPLATE("Player", "Player") ","  //
    QV_BALL_TEMPLATE("ShadowPlayer", "ShadowPlayer") ","
    R"({"Name":"PlayerSpin","Sprites":[{"Sprite":"SpinCircle","Role":"circleRenderer"}],"Tile":{"Id":0},
        "Children":[{"Name":"Arrow","Sprites":[{"Sprite":"SpinArrow","Role":"arrowRenderer"}]}]},
       {"Name":"ReturnObject","Sprites":[{"Sprite":"ReturnObject"}],"Tile":{"Id":0}},
       {"Name":"TestBlock","Layer":7,"Colliders":[{"Shape":"Box","Size":[1,1]}],"Tile":{"Id":101}},
       {"Name":"TestWallSlide","Layer":7,"Colliders":[{"Shape":"Box","Size":[1,1]}],"Tile":{"Id":411}},
       {"Name":"TestStar","Layer":17,"Tile":{"Id":11}}
    ]})";

#undef QV_BALL_TEMPLATE

class BallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBallKinds(ctx.Kinds());
        ctx.Kinds().Register("TestBlock", [] { return std::make_unique<KindBlock>(); });
        ctx.Kinds().Register("TestWallSlide", [] { return std::make_unique<TestWallSlide>(); });
        ctx.Kinds().Register("TestStar", [] { return std::make_unique<TestStar>(); });
        ASSERT_TRUE(Objects::Load(ctx, kBallCatalogue, kBallTemplates));
        mapObject = &engine.GetScene().CreateObject("GameMap");
        map = &mapObject->AddComponent<GameMap>();
        Steps(1);  // the map's first frame: its automatic play finds no tiles yet
        input.Attach(&ctx);
        input.Start();
        ctx.SetInput(&input);
    }
    void TearDown() override {
        ctx.SetInput(nullptr);
        TestWallSlide::leftFace = true;
    }

    // Places a tile of catalogue id `id` at (x, y) the way the loader does.
    BaseTile* Place(int32_t id, int x, int y) { return TilePlacement::Place(*map, id, {x, y}); }
    Player* PlaceBall(int x, int y) { return dynamic_cast<Player*>(Place(1, x, y)); }

    // Starts play and runs the first step, after which the level is playing.
    GameMapSimulator* Start() {
        GameMapSimulator* sim = GameMap::Play(ctx);
        if (sim != nullptr) Steps(1);
        return sim;
    }

    void Steps(int n) { engine.RunHeadless(n); }
    // The iteration of the next frame to run, for the input timeline.
    int Next() const { return static_cast<int>(input.Iteration()) + 1; }
    // A key press `at` iterations from now, released `hold` iterations later.
    void Tap(ControlKey key, int at, int hold = 2) {
        input.Press(Next() + at, key);
        input.Release(Next() + at + hold, key);
    }

    ScriptedControlInput input;
    PlayContext ctx;
    Engine& engine = ctx.GetEngine();
    SceneObject* mapObject = nullptr;
    GameMap* map = nullptr;
};

}  // namespace qv::test
