#include <gtest/gtest.h>

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/ascii_map.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

// Levels drawn in text, played headless with no input. Several levels may be
// played one after the other in the same session.
class PlainTiles : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& rows, const AsciiLegend& legend = DefaultLegend()) {
        ASSERT_TRUE(session.Ok()) << session.Error();
        session.Load(AsciiDocument(rows, legend));
        sim = session.Play();
        ASSERT_NE(sim, nullptr);
        ball = session.Ball();
        ASSERT_NE(ball, nullptr);
        completedAt = -1.0;
        sim->OnComplete = [this](double t) { completedAt = t; };
    }
    // Steps until the ball moves up after falling; its vertical speed then
    // (0 when it never bounces within `limit` steps).
    float NextBounce(int limit = 200) {
        bool falling = ball->Velocity().y <= 0.0f;
        for (int i = 0; i < limit; ++i) {
            session.Run(1);
            const float vy = ball->Velocity().y;
            if (falling && vy > 0.0f) return vy;
            if (vy <= 0.0f) falling = true;
        }
        return 0.0f;
    }
    // Steps until the ball is dead; the number of steps taken, or -1.
    int StepsUntilDead(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            session.Run(1);
            if (ball->IsDead()) return i + 1;
        }
        return -1;
    }

    PlaySession session{QUORVEL_ASSETS_DIR};

    PlayContext& ctx = session.Context();
    GameMapSimulator* sim = nullptr;
    Player* ball = nullptr;
    double completedAt = -1.0;
};

TEST_F(PlainTiles, BlockTopsBounceAtExactlyTheJumpSpeedWhateverTheFall) {
    const std::vector<std::vector<std::string>> levels = {
        {"...", ".P.", "...", "###"},
        {".P.", "...", "...", "...", "...", "...", "...", "...", "...", "...", "###"},
    };
    for (const auto& rows : levels) {
        Start(rows);
        EXPECT_EQ(NextBounce(), 8.5f);
        EXPECT_EQ(NextBounce(), 8.5f);
    }
}

TEST_F(PlainTiles, BouncePadsAndBreakableBlocks) {
    AsciiLegend legend = DefaultLegend();
    legend['K'] = {302, Vec2i::Up(), {{104, 1.0}}, ColorTable::Transparent};
    struct Case {
        char pad;
        float bounce;
        bool breaks;
    };
    for (const Case c : {Case{'J', 12.75f, false}, Case{'K', 14.45f, true}, Case{'D', 8.5f, true},
                         Case{'#', 8.5f, false}}) {
        SCOPED_TRACE(std::string(1, c.pad));
        Start({"...", ".P.", "...", std::string(".") + c.pad + "."}, legend);
        EXPECT_FLOAT_EQ(NextBounce(), c.bounce);
        EXPECT_EQ(!GameMap::Get(ctx, 1, 0)->Object().ActiveSelf(), c.breaks);
    }
}

TEST_F(PlainTiles, SpikesKillThroughTheirSpikedFacesOnly) {
    struct Case {
        std::vector<std::string> rows;
        bool dies;
    };
    const Case cases[] = {
        {{".v.", "...", ".P.", "###"}, true},    // pointing down, hit from below
        {{".^.", "...", ".P.", "###"}, false},   // pointing up, hit from below: a block underside
        {{"...", ".P.", "...", ".^."}, true},    // landing on the spiked top
        {{"...", ".P.", "...", ".v."}, false},   // landing on the plain top of a spike pointing down
        {{"...", "P..", ">..", "###"}, false},   // beside the spikes of a right-facing spike, not on them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2] + "/" + c.rows[3]);
        Start(c.rows);
        EXPECT_EQ(StepsUntilDead(120) > 0, c.dies);
    }
}

TEST_F(PlainTiles, CollectingTheLastStarCompletesWithThePlayTime) {
    Start({"...", "...", ".*.", ".P.", "###"});
    for (int i = 0; i < 100 && completedAt < 0; ++i) session.Run(1);
    EXPECT_TRUE(sim->IsComplete());
    EXPECT_GT(completedAt, 0.0);
    EXPECT_NEAR(completedAt, sim->PlayTime(), 1e-9);
    EXPECT_FALSE(GameMap::Get(ctx, 1, 2)->Object().ActiveSelf());
}

TEST_F(PlainTiles, InvisibleBallsCollectNoStarsAndRainbowStarsLaunch) {
    AsciiLegend legend = DefaultLegend();
    legend['R'] = {11, Vec2i::Up(), {{103, 2.0}}, ColorTable::Transparent};
    Start({"...", "...", ".R.", ".P.", "###"}, legend);
    session.Run(1);  // play starts
    ball->AddAbility(Ability::Invisible);
    for (int i = 0; i < 100; ++i) session.Run(1);
    EXPECT_FALSE(sim->IsComplete());

    Start({"...", "...", ".R.", ".P.", "###"}, legend);
    float peak = 0.0f;
    for (int i = 0; i < 100 && !sim->IsComplete(); ++i) {
        session.Run(1);
        peak = std::max(peak, ball->Velocity().y);
    }
    EXPECT_TRUE(sim->IsComplete());
    EXPECT_FLOAT_EQ(peak, 10.625f);
}

TEST_F(PlainTiles, ItemsGrantTheirAbilityUntilTheNextReset) {
    AsciiLegend legend = DefaultLegend();
    legend['d'] = {21, Vec2i::Up(), {{105, static_cast<double>(Ability::Dash)}}, ColorTable::Transparent};
    legend['*'] = {11, Vec2i::Up(), {}, ColorTable::Transparent};
    Start({"....*", ".....", ".d...", ".P...", "#####"}, legend);
    for (int i = 0; i < 60 && !ball->HasAbility(Ability::Dash); ++i) session.Run(1);
    EXPECT_TRUE(ball->HasAbility(Ability::Dash));
    EXPECT_FALSE(GameMap::Get(ctx, 1, 2)->Object().ActiveSelf());
    sim->Reset();
    EXPECT_FALSE(ball->HasAbility(Ability::Dash));
    EXPECT_TRUE(GameMap::Get(ctx, 1, 2)->Object().ActiveSelf());
}

TEST_F(PlainTiles, FallingOutOfTheMapRestartsAfterATenthOfASecond) {
    Start({"*..", "...", "P.."});
    const int died = StepsUntilDead(200);
    ASSERT_GT(died, 0);
    EXPECT_LE(ball->Y(), -1.0f);
    // 0.1 s of frame time is five 0.02 frames.
    for (int i = 0; i < 4; ++i) {
        session.Run(1);
        EXPECT_TRUE(ball->IsDead()) << i;
    }
    session.Run(1);
    session.Run(1);
    EXPECT_FALSE(ball->IsDead());
    // Back at its cell, held still until play starts again.
    EXPECT_NEAR(ball->X(), 0.0f, 1e-6f);
    EXPECT_NEAR(ball->Y(), 0.0f, 0.02f);
}

}  // namespace
}  // namespace qv::test
