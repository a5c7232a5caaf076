#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/objects.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "play/tests/level_fixture.h"
#include "tiles/chain.h"
#include "tiles/chain_child.h"
#include "tiles/magnet.h"
#include "tiles/portal.h"

namespace qv::test {
namespace {

constexpr uint8_t kColor = 103, kDirection = 27;
constexpr double kRight = 2;

AsciiLegend ChainLegend() {
    AsciiLegend l = DefaultLegend();
    l['C'] = {503, Vec2i::Up(), {{kDirection, kRight}}, ColorTable::Transparent};  // chain facing right
    l['b'] = {511, Vec2i::Up(), {{kColor, 0}, {kDirection, kRight}}, ColorTable::Transparent};  // blue magnet
    l['r'] = {511, Vec2i::Up(), {{kColor, 1}, {kDirection, kRight}}, ColorTable::Transparent};  // red magnet
    l['^'] = {503, Vec2i::Up(), {{kDirection, 0}}, ColorTable::Transparent};  // chain facing up
    l['X'] = {409, Vec2i::Up(), {{26, 0}, {kDirection, 0}}, ColorTable::Transparent};  // elevator at rest
    l['L'] = {410, Vec2i::Up(), {{kColor, 0}, {kDirection, 6}}, ColorTable::Transparent};  // portal facing left
    l['U'] = {410, Vec2i::Up(), {{kColor, 0}, {kDirection, 0}}, ColorTable::Transparent};  // portal facing up
    return l;
}

class ChainMagnet : public LevelFixture {
protected:
    void Start(const std::vector<std::string>& rows) {
        Load(rows, ChainLegend());
        session.Run(1);
    }
    // Steps until `done` holds; the number of steps, or -1.
    template <typename F>
    int StepsUntil(F done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            session.Run(1);
            if (done()) return i + 1;
        }
        return -1;
    }

    // Steps until the ball first moves up again (its landing on the magnet).
    int UntilBounce() {
        bool falling = false;
        return StepsUntil([&] {
            const float vy = ball->Velocity().y;
            if (vy < 0.0f) falling = true;
            return falling && vy > 0.0f;
        });
    }
};

TEST_F(ChainMagnet, BounceGrowsTheChainOneCellInASixthOfASecond) {
    Start({".P.....", ".......", ".......", ".C.....", "......."});
    Chain* chain = At<Chain>(1, 3);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->FirstChild(), nullptr);
    EXPECT_EQ(chain->FirstChild()->Position(), chain->Position() + Vec2({0.5f, 0.0f}));
    ASSERT_GT(StepsUntil([&] { return chain->Length() > 0.0f; }), 0);
    // 1 cell at 6 cells per second over 0.02 s steps: the ninth step reaches it.
    EXPECT_EQ(StepsUntil([&] { return chain->Length() >= 1.0f; }), 8);
    session.Run(1);
    EXPECT_EQ(chain->Length(), 1.0f);
    EXPECT_EQ(chain->FirstChild()->Size(), 1.0f);
    EXPECT_EQ(chain->FirstChild()->MaxPosition(), chain->Position() + Vec2({1.5f, 0.0f}));
    EXPECT_EQ(chain->ChildCount(), 1);
}

TEST_F(ChainMagnet, ChainShovesTheTileAtItsTipUnlessItCannotMove) {
    // A free block is shoved one cell while the chain grows.
    Start({".P.....", ".......", ".......", ".C#....", "......."});
    Chain* chain = At<Chain>(1, 3);
    BaseTile* block = At<BaseTile>(2, 3);
    ASSERT_GT(StepsUntil([&] { return chain->Length() >= 1.0f; }), 0);
    session.Run(1);
    EXPECT_EQ(block->Position(), Vec2({3.0f, 1.0f}));
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(3, 1), block);
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(2, 1), nullptr);

    // With a wall behind it nothing moves and the chain stays short.
    Start({".P.....", ".......", ".......", ".C##...", "......."});
    chain = At<Chain>(1, 3);
    block = At<BaseTile>(2, 3);
    const float startY = ball->Y();
    ASSERT_GT(StepsUntil([&] { return ball->Velocity().y > 0.0f && ball->Y() < startY - 1.0f; }), 0);
    session.Run(15);
    EXPECT_EQ(chain->Length(), 0.0f);
    EXPECT_EQ(block->Position(), Vec2({2.0f, 1.0f}));
}

TEST_F(ChainMagnet, RearChainPushesTheFrontChainOnlyWhenTheFrontChainsFaceIsFree) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float frontLength;     // the front chain's length before the bounce
        float frontX, blockX;  // where they are afterwards
        float rearLength;
    };
    const std::vector<Case> cases = {
        // The front chain has grown: it shoves its tip tile first, then moves itself.
        {"grown front chain", {".P......", "........", "........", ".CC.#...", "........"}, 1.0f, 3.0f, 5.0f, 1.0f},
        // A block right against the front chain's face holds it: nothing moves.
        {"block on the face", {".P......", "........", "........", ".CC#....", "........"}, 0.0f, 2.0f, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rows);
        Chain* rear = At<Chain>(1, 3);
        Chain* front = At<Chain>(2, 3);
        BaseTile* block = At<BaseTile>(static_cast<int>(c.frontLength) + 3, 3);
        front->length = c.frontLength;
        const float startY = ball->Y();
        ASSERT_GT(StepsUntil([&] { return ball->Velocity().y > 0.0f && ball->Y() < startY - 1.0f; }), 0);
        session.Run(15);
        EXPECT_EQ(front->Position(), Vec2(c.frontX, 1.0f));
        EXPECT_EQ(block->Position(), Vec2(c.blockX, 1.0f));
        EXPECT_EQ(rear->Length(), c.rearLength);
        EXPECT_EQ(front->Length(), c.frontLength);
        EXPECT_EQ(front->FirstChild()->Position(), Vec2(c.frontX + 0.5f, 1.0f));
    }
}

TEST_F(ChainMagnet, AMirroredChainStillLaysItsLinkOutOfItsFace) {
    // A portal pair facing the same way turns a carried tile half round by
    // mirroring it on both axes; the link must follow the new facing.
    Start({".P......", "........", "........", "....C...", "........"});
    Chain* chain = At<Chain>(4, 3);
    chain->length = 2.0f;
    chain->SetFlip(true, true);
    session.Run(1);
    ASSERT_EQ(chain->Direction(), Vec2i::Left());
    EXPECT_EQ(chain->FirstChild()->Position(), chain->Position() + Vec2(-0.5f, 0.0f));
    PhysicsWorld* world = session.MapObject().GetScene()->Physics();
    std::array<Collider*, 4> found{};
    // The bar runs from the face two cells to the left, not back through the block.
    EXPECT_EQ(world->OverlapPoint(chain->Position() + Vec2(-1.5f, 0.0f), LayerMask::ChainChildMask, found), 1u);
    EXPECT_EQ(world->OverlapPoint(chain->Position() + Vec2(0.3f, 0.0f), LayerMask::ChainChildMask, found), 0u);
}

TEST_F(ChainMagnet, TheBallBouncesOnTheChainLinkWithoutGrowingItAgain) {
    // An upward chain grows once under the ball; from then on the ball lands
    // on the link, which bounces it like a block and moves nothing.
    Start({".P.", "...", "...", "...", "...", "...", ".^.", "###"});
    Chain* chain = At<Chain>(1, 6);
    std::vector<float> bounces;
    bool falling = false;
    for (int i = 0; i < 300; ++i) {
        session.Run(1);
        const float vy = ball->Velocity().y;
        if (falling && vy > 0.0f) bounces.push_back(vy);
        falling = vy < 0.0f;
    }
    ASSERT_GE(bounces.size(), 3u);
    EXPECT_EQ(chain->Length(), 1.0f);
    for (float b : bounces) EXPECT_NEAR(b, Player::JUMP, 0.05f);
    EXPECT_GT(ball->Y(), chain->FirstChild()->MaxPosition().y);
}

TEST_F(ChainMagnet, BlueMagnetPullsThroughAPortalFacingIt) {
    // The block above the up-facing exit comes down into it, out of the
    // left-facing portal and on to the cell in front of the magnet.
    Start({"........", ".P......", "......#.", ".b..L...", "........", "......U.", "........"});
    BaseTile* block = At<BaseTile>(6, 2);
    ASSERT_GT(UntilBounce(), 0);
    session.Run(20);
    EXPECT_EQ(block->Position(), Vec2({2.0f, 3.0f}));
    EXPECT_EQ(block->Direction(), Vec2i::Right());  // turned a quarter by the perpendicular pair
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(2, 3), block);
    EXPECT_FALSE(block->HasState(TileStateMagnet));
}

TEST_F(ChainMagnet, BlueMagnetPullsTheFirstTileItSeesToTheCellInFrontOfIt) {
    Start({".P......", "........", "........", ".b....#.", "........"});
    BaseTile* block = At<BaseTile>(6, 3);
    std::vector<float> xs{block->X()};
    bool held = false;
    for (int i = 0; i < 200 && block->X() != 2.0f; ++i) {
        session.Run(1);
        held = held || block->HasState(TileStateMagnet);
        if (block->X() != xs.back()) xs.push_back(block->X());
    }
    // 50 cells per second: one cell per step, ending exactly in front of the magnet.
    EXPECT_EQ(xs, (std::vector<float>{6.0f, 5.0f, 4.0f, 3.0f, 2.0f}));
    EXPECT_TRUE(held);
    session.Run(2);
    EXPECT_EQ(block->Position(), Vec2({2.0f, 1.0f}));
    EXPECT_FALSE(block->HasState(TileStateMagnet));
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(2, 1), block);
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(6, 1), nullptr);
}

TEST_F(ChainMagnet, BlueMagnetPullsNothingItMayNotMove) {
    Start({".P......", "........", "........", ".b...X#.", "........"});
    BaseTile* elevator = At<BaseTile>(5, 3);
    ASSERT_GT(UntilBounce(), 0);
    session.Run(10);
    EXPECT_EQ(At<Magnet>(1, 3)->Temp().target, nullptr);
    EXPECT_EQ(elevator->Position(), Vec2({5.0f, 1.0f}));
    EXPECT_EQ(At<BaseTile>(6, 3)->Position(), Vec2({6.0f, 1.0f}));  // nor the block behind it
}

TEST_F(ChainMagnet, AChainLinkInTheMagnetsLineBlocksItsView) {
    const std::vector<std::string> rows = {"...P....", "........", "........", ".b.....#", "...^....", "........"};
    // Before the chain has grown into the magnet's row the block is seen.
    Start(rows);
    At<Magnet>(1, 3)->OnCollisionEnterPlayerTop(*ball, Vec2{});
    EXPECT_EQ(At<Magnet>(1, 3)->Temp().target, At<BaseTile>(7, 3));
    // The ball's landing grows the upward chain across the row: nothing is pulled.
    Start(rows);
    Chain* chain = At<Chain>(3, 4);
    ASSERT_GT(StepsUntil([&] { return chain->Length() >= 1.0f; }), 0);
    session.Run(1);
    Magnet* magnet = At<Magnet>(1, 3);
    magnet->OnCollisionEnterPlayerTop(*ball, Vec2{});
    EXPECT_EQ(magnet->Temp().target, nullptr);
    session.Run(10);
    EXPECT_EQ(At<BaseTile>(7, 3)->Position(), Vec2({7.0f, 2.0f}));
}

TEST_F(ChainMagnet, RedMagnetPushesTheTileInFrontOfItToTheLastFreeCell) {
    Start({".P......", "........", "........", ".r#...#.", "........"});
    BaseTile* block = At<BaseTile>(2, 3);
    ASSERT_GT(UntilBounce(), 0);
    session.Run(10);
    EXPECT_EQ(block->Position(), Vec2({5.0f, 1.0f}));  // three cells, up to the wall
    EXPECT_EQ(GameMap::CurrentSimulator(ctx)->Get(5, 1), block);
}

TEST_F(ChainMagnet, RedMagnetPushesThroughAFacingPortalWhenTheExitIsFree) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Vec2 end;
        Vec2i facing;  // the block faced up before the push
    };
    const std::vector<Case> cases = {
        // In at the left-facing mouth, out of the up-facing partner, up to the ceiling.
        {"free exit", {".P.......#", "..........", "..........", ".r#..L....", "..........", ".........U", ".........."},
         {9.0f, 5.0f}, Vec2i::Left()},
        // The cell in front of the exit is taken: it stops before the portal.
        {"blocked exit",
         {".P.......#", "..........", "..........", ".r#..L....", ".........#", ".........U", ".........."},
         {4.0f, 3.0f}, Vec2i::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rows);
        BaseTile* block = At<BaseTile>(2, 3);
        ASSERT_GT(UntilBounce(), 0);
        session.Run(20);
        EXPECT_EQ(block->Position(), c.end);
        EXPECT_EQ(block->Direction(), c.facing);
        EXPECT_FALSE(block->HasState(TileStateMagnet));
    }
}

TEST_F(ChainMagnet, ChainAndMagnetWorkAgainAfterTheBallDiesAndTheLevelRestarts) {
    // The ball lands on the chain, then the blue magnet; a death restarts the level.
    Start({"..P.......", "..........", "..........", "..C.......", ".........."});
    Chain* chain = At<Chain>(2, 3);
    const BasePool<BaseObject>* links = Objects::Pool(ctx, "ChainChild");
    ASSERT_NE(links, nullptr);
    const size_t pooled = links->Size();
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        EXPECT_EQ(links->Size(), pooled);  // the released link is reused
        ASSERT_GT(StepsUntil([&] { return chain->Length() >= 1.0f; }), 0);
        ASSERT_NE(chain->FirstChild(), nullptr);
        EXPECT_EQ(chain->FirstChild()->MaxPosition(), chain->Position() + Vec2(1.5f, 0.0f));
        ball->Die();
        ASSERT_GT(StepsUntil([&] { return sim->IsPlaying() && !ball->IsDead(); }), 0);
        session.Run(1);
        // Back to no length with one fresh link at the face.
        EXPECT_EQ(chain->Length(), 0.0f);
        ASSERT_NE(chain->FirstChild(), nullptr);
        EXPECT_EQ(chain->FirstChild()->Size(), 0.0f);
        EXPECT_EQ(chain->ChildCount(), 1);
    }

    Start({".P......", "........", "........", ".b....#.", "........"});
    BaseTile* block = At<BaseTile>(6, 3);
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_GT(StepsUntil([&] { return block->X() == 2.0f && !block->HasState(TileStateMagnet); }), 0);
        EXPECT_EQ(sim->Get(2, 1), block);
        ball->Die();
        ASSERT_GT(StepsUntil([&] { return sim->IsPlaying() && !ball->IsDead(); }), 0);
        EXPECT_EQ(block->Position(), Vec2(6.0f, 1.0f));
        EXPECT_EQ(sim->Get(6, 1), block);
        EXPECT_EQ(sim->Get(2, 1), nullptr);
    }
}

}  // namespace
}  // namespace qv::test
