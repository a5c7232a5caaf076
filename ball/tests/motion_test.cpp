#include <gtest/gtest.h>

#include <cmath>

#include "ball/tests/ball_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace qv::test {
namespace {

class BallMotion : public BallFixture {
protected:
    // The horizontal speeds at the end of the next `n` iterations.
    std::vector<float> SpeedsOver(Player& ball, int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Steps(1);
            out.push_back(ball.Velocity().x);
        }
        return out;
    }
};

constexpr float Dt = 0.02f;
constexpr float AccStep = 26.4f * Dt;    // 0.528 per step while a direction is held
constexpr float BrakeStep = 7.2f * Dt;  // 0.144 per step while braking

TEST_F(BallMotion, HeldDirectionStartsWithFourTicksThenGrowsToTheCapAndBrakesToExactlyZero) {
    Player* ball = PlaceBall(3, 13);  // falls freely for longer than the test runs
    ASSERT_NE(Start(), nullptr);
    input.Press(Next(), ControlKey::Right);
    std::vector<float> vx = SpeedsOver(*ball, 12);
    // The press is sampled, turned into "Down" then "Move" by the drain; the
    // first step with the direction held starts from rest with four ticks.
    size_t first = 0;
    while (first < vx.size() && vx[first] == 0.0f) ++first;
    ASSERT_LE(first, 3u);
    const float expected[] = {4 * AccStep, 5 * AccStep, 6 * AccStep, 7 * AccStep, 4.0f, 4.0f};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(vx[first + i], expected[i], 1e-5f) << i;
    EXPECT_EQ(vx.back(), Player::MAX_ACCELERATION);

    input.Release(Next(), ControlKey::Right);
    vx = SpeedsOver(*ball, 34);
    float previous = 4.0f;
    int braking = 0;
    for (float v : vx) {
        ASSERT_GE(v, 0.0f);
        if (v < previous) {
            EXPECT_TRUE(v == 0.0f || std::fabs(previous - v - BrakeStep) < 1e-5f) << previous << " -> " << v;
            ++braking;
        }
        previous = v;
    }
    EXPECT_EQ(vx.back(), 0.0f);
    EXPECT_EQ(braking, 28);  // 4 / 0.144 = 27.8: the last step stops at exactly 0
    EXPECT_EQ(ball->LastMovingDirection(), 1);
}

TEST_F(BallMotion, KeptSpeedDecaysAtTheBrakingRateUnlessTheOtherWayIsHeld) {
    Player* ball = PlaceBall(3, 13);
    ASSERT_NE(Start(), nullptr);
    ball->MoveTo({1, 0});
    Steps(6);
    ASSERT_EQ(ball->Velocity().x, 4.0f);

    // Right still held: 8 decays by the braking step until below the cap,
    // then normal control takes the ball back up to 4.
    ball->SetVelocityX(8.0f);
    ball->SetNormalStateWithKeepAcceleration();
    ASSERT_EQ(ball->State().KeepAccelerationDirection, 1);
    std::vector<float> vx = SpeedsOver(*ball, 30);
    for (int i = 0; i < 28; ++i) EXPECT_NEAR(vx[static_cast<size_t>(i)], 8.0f - static_cast<float>(i + 1) * BrakeStep, 1e-4f) << i;
    EXPECT_LT(vx[27], 4.0f);
    EXPECT_EQ(ball->State().KeepAccelerationDirection, 0);
    EXPECT_EQ(vx[28], 4.0f);

    // The other way held: clamped to the cap at once, then steered down.
    ball->SetVelocityX(8.0f);
    ball->SetNormalStateWithKeepAcceleration();
    ball->MoveTo({-1, 0});
    EXPECT_EQ(ball->State().KeepAccelerationDirection, 0);
    vx = SpeedsOver(*ball, 2);
    EXPECT_EQ(vx[0], 4.0f);
    EXPECT_NEAR(vx[1], 4.0f - AccStep, 1e-5f);
}

TEST_F(BallMotion, BlockTopsBounceAtExactlyTheJumpSpeedWhateverTheFall) {
    for (int height : {2, 11}) {
        SCOPED_TRACE(height);
        GameMap::Clear(ctx);
        Place(101, 4, 0);
        Player* ball = PlaceBall(4, height);
        ASSERT_NE(Start(), nullptr);
        float fastestFall = 0.0f;
        float bounce = 0.0f;
        for (int i = 0; i < 120 && bounce == 0.0f; ++i) {
            Steps(1);
            const float vy = ball->Velocity().y;
            if (vy > 0.0f) bounce = vy;
            fastestFall = std::min(fastestFall, vy);
        }
        EXPECT_EQ(bounce, Player::JUMP);
        EXPECT_LT(fastestFall, height > 5 ? -10.0f : -3.0f);
        EXPECT_FALSE(ball->IsDead());
    }
}

TEST_F(BallMotion, LeavingTheMapKills) {
    struct Case {
        Vec2i size;
        Vec2 at;
        bool dies;
    };
    const Case cases[] = {
        {{25, 15}, {5, -1.0f}, true},    {{25, 15}, {5, -0.9f}, false}, {{25, 15}, {-2.0f, 5}, true},
        {{25, 15}, {-1.9f, 5}, false},   {{25, 15}, {26.0f, 5}, true},  {{25, 15}, {25.9f, 5}, false},
        {{25, 15}, {5, 17.0f}, true},    {{25, 15}, {5, 16.9f}, false},
        // Below the full height the top edge lies one cell higher.
        {{10, 8}, {5, 11.0f}, true},     {{10, 8}, {5, 10.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " in " + std::to_string(c.size.y));
        GameMap::Clear(ctx);
        GameMap::SetSize(ctx, c.size);
        Player* ball = PlaceBall(2, 2);
        ASSERT_NE(Start(), nullptr);
        ball->SetPositionForce(c.at);
        Steps(1);
        EXPECT_EQ(ball->IsDead(), c.dies);
    }
}

TEST_F(BallMotion, WedgedInABlockForFourStepsDiesUnlessTheBlockPushesItOut) {
    struct Case {
        TileKind kind;
        bool dies;
    };
    for (const Case c : {Case{TileKind::Other, true}, Case{TileKind::Blink, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameMap::Clear(ctx);
        auto* block = dynamic_cast<KindBlock*>(Place(101, 5, 5));
        block->kind = c.kind;
        Player* ball = PlaceBall(5, 9);
        ASSERT_NE(Start(), nullptr);
        // Held inside the block's cell: the rims up and down both touch it.
        ball->SetPositionForce({5.0f, 5.0f});
        ball->Body()->SetFreezeX(true);
        ball->Body()->SetFreezeY(true);
        Steps(3);
        EXPECT_FALSE(ball->IsDead());
        // A free step in between starts the count again.
        block->Object().SetActive(false);
        Steps(1);
        EXPECT_EQ(ball->SuspectStuckFrameCount(), 0);
        block->Object().SetActive(true);
        Steps(3);
        EXPECT_FALSE(ball->IsDead());
        Steps(1);
        EXPECT_EQ(ball->IsDead(), c.dies);
        EXPECT_EQ(block->stuckCalls > 0, !c.dies);
        ball->Body()->SetFreezeX(false);
        ball->Body()->SetFreezeY(false);
    }
}

TEST_F(BallMotion, DeathRestartsTheLevelATenthOfASecondLaterWithAHeldKeyStillSteering) {
    GameMap::SetSize(ctx, {10, 8});
    Player* ball = PlaceBall(2, 3);
    ASSERT_NE(Start(), nullptr);
    input.Press(Next(), ControlKey::Right);
    int steps = 0;
    while (!ball->IsDead() && steps < 200) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(ball->IsDead());
    EXPECT_LE(ball->Y(), -1.0f);
    EXPECT_FALSE(ball->SpriteObject()->ActiveSelf());
    EXPECT_FALSE(ball->GetCollider()->Enabled());

    int frames = 0;
    while (ball->IsDead() && frames < 20) {
        Steps(1);
        ++frames;
    }
    EXPECT_GE(frames, 5);  // 0.1 s of 0.02 frames
    EXPECT_LE(frames, 6);
    EXPECT_FALSE(ball->IsDead());
    EXPECT_TRUE(ball->SpriteObject()->ActiveSelf());
    EXPECT_TRUE(ball->GetCollider()->Enabled());

    // The right arrow was never released: after the restart it steers again.
    Steps(8);
    EXPECT_GT(ball->Velocity().x, 2.0f);
    EXPECT_EQ(ball->MovingDirection(), 1);
}

TEST_F(BallMotion, DyingAfterTheLevelIsCompleteDoesNothing) {
    BaseTile* star = Place(11, 8, 8);
    Player* ball = PlaceBall(2, 10);
    GameMapSimulator* sim = Start();
    ASSERT_NE(sim, nullptr);
    star->Object().SetActive(false);
    Steps(1);
    ASSERT_TRUE(sim->IsComplete());
    ball->Die();
    EXPECT_FALSE(ball->IsDead());
    EXPECT_TRUE(ball->SpriteObject()->ActiveSelf());
}


TEST_F(BallMotion, ABounceUnderAFallingBlockCrushesTheBall) {
    for (TileKind kind : {TileKind::Drop, TileKind::Other}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameMap::Clear(ctx);
        dynamic_cast<KindBlock*>(Place(101, 5, 6))->kind = kind;
        Player* ball = PlaceBall(5, 2);
        ASSERT_NE(Start(), nullptr);
        ball->SetPositionForce({5.0f, 5.4f});  // its top rim inside the block above
        ball->Jump(1.0f);
        EXPECT_EQ(ball->IsDead(), kind == TileKind::Drop);
        EXPECT_EQ(ball->Velocity().y, Player::JUMP);
    }
}

TEST_F(BallMotion, ThrownIntoAWallThePushOutTouchesItsFace) {
    Place(101, 5, 0);  // top face at y = 0.5, left face at x = 4.5
    Player* ball = PlaceBall(5, 3);
    ASSERT_NE(Start(), nullptr);
    ball->SetPositionForce({5.0f, 0.6f});
    ball->SetVelocity(3.0f, -6.0f);
    ball->TryFixWallThrow(Vec2::Down());
    EXPECT_NEAR(ball->Y() - ball->Radius(), 0.5f, 1e-5f);
    EXPECT_EQ(ball->Velocity(), (Vec2{3.0f, 0.0f}));

    ball->SetPositionForce({4.35f, 0.0f});
    ball->SetVelocity(3.0f, -6.0f);
    ball->TryFixWallThrow(Vec2::Right());
    EXPECT_EQ(ball->Velocity(), (Vec2{0.0f, -6.0f}));
    EXPECT_EQ(ball->X(), 4.35f);
}

}  // namespace
}  // namespace qv::test
