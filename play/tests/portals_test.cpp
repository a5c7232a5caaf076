#include <gtest/gtest.h>

#include <cmath>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/sprite/sprite_renderer.h"
#include "play/ascii_map.h"
#include "play/input_script.h"
#include "play/play_session.h"
#include "play/tests/level_fixture.h"
#include "tiles/blackhole.h"
#include "tiles/drop.h"
#include "tiles/normal.h"
#include "tiles/portal.h"
#include "tiles/whitehole.h"

namespace qv::test {
namespace {

constexpr uint8_t kShape = 102, kColor = 103, kDirection = 27;
constexpr double kUp = 0, kRight = 2, kDown = 4, kLeft = 6;

AsciiCell PortalCell(double color, double direction) {
    return {410, Vec2i::Up(), {{kColor, color}, {kDirection, direction}}, ColorTable::Transparent};
}

AsciiLegend PortalLegend() {
    AsciiLegend l = DefaultLegend();
    // Blue portals by mouth, red portals in lower case.
    l['U'] = PortalCell(0, kUp);
    l['R'] = PortalCell(0, kRight);
    l['W'] = PortalCell(0, kDown);
    l['L'] = PortalCell(0, kLeft);
    l['u'] = PortalCell(1, kUp);
    l['r'] = PortalCell(1, kRight);
    l['l'] = PortalCell(1, kLeft);
    l['B'] = {407, Vec2i::Up(), {{kShape, 0}}, ColorTable::Transparent};  // rectangle black hole
    l['C'] = {407, Vec2i::Up(), {{kShape, 1}}, ColorTable::Transparent};  // circle black hole
    l['o'] = {403, Vec2i::Up(), {}, ColorTable::Transparent};             // falling block
    l['H'] = {408, Vec2i::Up(), {{kShape, 0}}, ColorTable::Transparent};  // rectangle white hole
    return l;
}

class Portals : public LevelFixture {
protected:
    void Start(const std::vector<std::string>& rows, const std::string& keys = "") {
        Load(rows, PortalLegend(), keys);
        ASSERT_NE(ball, nullptr);
    }
    struct Jump {
        int step = -1;
        Vec2 fromPosition, fromVelocity, toPosition, toVelocity;
    };
    // Steps until the ball moves more than `distance` cells in one step.
    Jump NextTeleport(float distance = 1.5f, int limit = 300) {
        Jump j;
        for (int i = 0; i < limit; ++i) {
            const Vec2 p = ball->Position();
            const Vec2 v = ball->Velocity();
            session.Run(1);
            if (Vec2::Distance(p, ball->Position()) > distance) {
                j = {i, p, v, ball->Position(), ball->Velocity()};
                return j;
            }
        }
        return j;
    }
};

TEST_F(Portals, PairsByColourAndShowsTheColour) {
    Start({"..P...", "......", "U.u.R.", "######"});
    session.Run(2);
    Portal* blueA = At<Portal>(0, 2);
    Portal* red = At<Portal>(2, 2);
    Portal* blueB = At<Portal>(4, 2);
    ASSERT_NE(blueA, nullptr);
    EXPECT_EQ(blueA->Partner(), blueB);
    EXPECT_EQ(blueB->Partner(), blueA);
    EXPECT_EQ(red->Partner(), nullptr);  // a lone red portal
    EXPECT_EQ(blueA->WayOut(), blueB);
    EXPECT_EQ(FindSpriteByRole(red->Object(), "spriteRenderer")->SpriteName(), "PortalRed");
    EXPECT_EQ(FindSpriteByRole(blueA->Object(), "spriteRenderer")->SpriteName(), "PortalBlue");
    // Only exactly 1 is red.
    for (const double value : {0.6, 1.4, 2.0}) {
        red->SetProperty(Property::Color, value);
        EXPECT_EQ(red->PortalColor(), Portal::Color::Blue) << value;
    }
    red->SetProperty(Property::Color, 1.0);
    EXPECT_EQ(red->PortalColor(), Portal::Color::Red);
}

TEST_F(Portals, BallFallingIntoAnUpMouthLeavesASidewaysPartnerAtTheSameSpeed) {
    Start({".P.....", ".......", ".......", ".......", ".U...R.", "#######"});
    Portal* entry = At<Portal>(1, 4);
    Portal* exit = At<Portal>(5, 4);
    const Jump j = NextTeleport();
    ASSERT_GE(j.step, 0);
    ASSERT_LT(j.fromVelocity.y, -1.0f);
    // Out of the right-facing mouth, moving right as fast as it fell.
    EXPECT_NEAR(j.toVelocity.x, -j.fromVelocity.y, 1e-3f);
    EXPECT_GT(j.toPosition.x, exit->X() + 0.5f);
    EXPECT_NEAR(j.toPosition.y, exit->Y() + (j.fromPosition.x - entry->X()) * -1.0f, 0.05f);
    session.Run(5);
    EXPECT_GT(ball->X(), exit->X() + 0.6f);
    EXPECT_FALSE(ball->IsDead());
}

struct RollCase {
    const char* name;
    std::vector<std::string> rows;
    float exitVelocitySign;  // +1 leaves moving right, -1 moving left
    float heightSign;        // +1 keeps the height offset, -1 mirrors it
};

TEST_F(Portals, BallRollingIntoASideMouthKeepsOrMirrorsItsOffsetByThePartnersFacing) {
    const std::vector<RollCase> cases = {
        {"opposite", {"###############", "..L.....R...P..", "###############"}, -1.0f, 1.0f},
        {"same", {"###############", "..R.....R...P..", "###############"}, 1.0f, -1.0f},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rows, "0:+L");
        Portal* entry = At<Portal>(8, 1);
        Portal* exit = At<Portal>(2, 1);
        const Jump j = NextTeleport(3.0f);
        ASSERT_GE(j.step, 0);
        ASSERT_LT(j.fromVelocity.x, -1.0f);
        EXPECT_NEAR(j.toVelocity.x, c.exitVelocitySign * -j.fromVelocity.x, 0.3f);
        EXPECT_NEAR(j.toPosition.y - exit->Y(), c.heightSign * (j.fromPosition.y - entry->Y()), 0.05f);
        EXPECT_NEAR(std::fabs(j.toPosition.x - exit->X()), std::fabs(j.fromPosition.x - entry->X()), 0.3f);
        EXPECT_EQ(j.toPosition.x < exit->X(), c.exitVelocitySign < 0.0f);
    }
}

TEST_F(Portals, BackSidesAndLonePortalsAreSolidBlocks) {
    const std::vector<std::vector<std::string>> levels = {
        {".P.", "...", "...", ".R.", "...", "...", "L.."},  // lands on the top of a right-facing portal
        {".P.", "...", "...", ".u.", "..."},                // a lone red portal's mouth
    };
    for (const auto& rows : levels) {
        Start(rows);
        float highest = -1.0f;
        bool bounced = false;
        for (int i = 0; i < 200; ++i) {
            const float vy = ball->Velocity().y;
            session.Run(1);
            if (vy < 0.0f && ball->Velocity().y > 0.0f) bounced = true;
            highest = std::max(highest, ball->Y());
            ASSERT_LT(Vec2::Distance(ball->Position(), Vec2{1.0f, ball->Y()}), 0.01f);  // never carried
        }
        EXPECT_TRUE(bounced);
        EXPECT_GT(ball->Y(), static_cast<float>(height) - 4.0f);
    }
}

TEST_F(Portals, AnObjectMovingOutOfTheMouthStaysUnlessTheDirectionIsIgnored) {
    Start({"P......", ".......", ".U...R.", "......."});
    session.Run(2);
    Portal* entry = At<Portal>(1, 2);
    ball->SetPositionForce({1.0f, 1.6f});
    ball->SetVelocity({0.0f, 4.0f});  // rising out of the up-facing mouth
    ball->RecordRigidbody();
    entry->MoveObjectToWayout(*ball, false);
    EXPECT_EQ(ball->Position(), Vec2({1.0f, 1.6f}));
    entry->MoveObjectToWayout(*ball, true);
    EXPECT_NEAR(ball->X(), 5.6f, 1e-5f);  // out of the right-facing partner, as far in front
    EXPECT_NEAR(ball->Y(), 1.0f, 1e-5f);
}

TEST_F(Portals, TilesCarriedToTheCellInFrontOfTheExitTurnWithIt) {
    struct Case {
        double exitDir;
        Vec2 cell;      // map cell of the tile afterwards
        Vec2i facing;   // the tile's direction afterwards (it starts facing up)
    };
    // The entry faces right (so the tile came in moving left).
    const std::vector<Case> cases = {
        {kLeft, {3, 2}, {0, 1}},    // opposite: unchanged
        {kRight, {5, 2}, {0, -1}},  // same way: turned half round
        {kUp, {4, 3}, {1, 0}},      // perpendicular: a quarter turn
        {kDown, {4, 1}, {-1, 0}},
    };
    for (const Case& c : cases) {
        AsciiLegend legend = PortalLegend();
        legend['X'] = PortalCell(0, c.exitDir);
        session.Load(AsciiDocument({"P.....", "....X.", "......", "#R..#."}, legend));
        ASSERT_NE(session.Play(), nullptr);
        height = 4;
        session.Run(2);
        Portal* entry = At<Portal>(1, 3);
        auto* tile = At<BaseTile>(4, 3);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->Partner(), nullptr);
        entry->MoveTileToWayout(*tile);
        EXPECT_EQ(tile->Position(), c.cell) << c.exitDir;
        EXPECT_EQ(tile->Direction(), c.facing) << c.exitDir;
    }
}

TEST_F(Portals, BallThroughABlackHoleComesOutOfTheWhiteHoleOfItsShape) {
    // With a white hole of its shape: moved to its centre, still falling.
    Start({".P....", "......", "......", "......", ".B..H.", "......", "......", "......"});
    Blackhole* hole = At<Blackhole>(1, 4);
    Whitehole* white = At<Whitehole>(4, 4);
    ASSERT_NE(hole, nullptr);
    const Jump j = NextTeleport(2.0f);
    ASSERT_GE(j.step, 0);
    EXPECT_EQ(hole->Linked(), white);
    EXPECT_EQ(FindSpriteByRole(hole->Object(), "iconSprite")->SpriteName(), "BlackholeRectangle");
    EXPECT_EQ(j.toPosition, white->Position());
    EXPECT_NEAR(j.toVelocity.y, j.fromVelocity.y, 0.45f);  // one step of gravity apart
    EXPECT_LT(j.toVelocity.y, -1.0f);

    // A circle black hole has no white hole here: the ball falls through it.
    Start({".P....", "......", "......", "......", ".C..H.", "......", "......", "......"});
    session.Run(1);  // links are made once play has started
    Blackhole* circle = At<Blackhole>(1, 4);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Linked(), nullptr);
    EXPECT_EQ(FindSpriteByRole(At<Blackhole>(1, 4)->Object(), "iconSprite")->SpriteName(), "BlackholeCircle");
    EXPECT_EQ(NextTeleport(1.0f, 40).step, -1);
    EXPECT_LT(ball->Y(), 1.0f);
}

TEST_F(Portals, AFallingBlockThroughABlackHoleComesOutOfTheWhiteHoleAsDeepAsItWentIn) {
    Start({".P.....", ".......", ".o.....", ".......", ".B...H.", ".......", ".......", "#######"});
    auto* drop = At<Drop>(1, 2);
    ASSERT_NE(drop, nullptr);
    Whitehole* white = At<Whitehole>(5, 4);
    bool through = false;
    for (int i = 0; i < 200 && !through; ++i) {
        const float vy = drop->Velocity().y;
        session.Run(1);
        if (drop->X() == white->X()) {
            through = true;
            // Placed along its (downward) velocity by the depth it had reached in the hole.
            EXPECT_LT(drop->Y(), white->Y());
            EXPECT_GT(drop->Y(), white->Y() + vy * 0.02f * 2.0f);
        }
    }
    ASSERT_TRUE(through);
    session.Run(60);
    EXPECT_EQ(drop->X(), 5.0f);
    EXPECT_NEAR(drop->Y(), 1.0f, 0.05f);  // resting on the floor below the white hole
    EXPECT_EQ(sim->Get(5, 1), drop);
}

TEST_F(Portals, PortalsAndHolesPlayTheSameOnASecondLoadAndAfterARestart) {
    // The ball falls through an up mouth, out sideways, on through a black hole.
    const std::vector<std::string> rows = {".P.........", "...........", "...........", ".U.......R.",
                                           "...........", "...........", "......H....", "...........",
                                           "..B........", "###########"};
    auto record = [&](int n) {
        std::vector<Vec2> t;
        for (int i = 0; i < n; ++i) {
            session.Run(1);
            t.push_back(ball->Position());
        }
        return t;
    };
    Start(rows);
    const std::vector<Vec2> first = record(150);
    int jumps = 0;
    for (size_t i = 1; i < first.size(); ++i) jumps += Vec2::Distance(first[i - 1], first[i]) > 1.5f ? 1 : 0;
    ASSERT_GE(jumps, 2);  // through the portal pair and the black hole

    Start(rows);
    EXPECT_EQ(record(150), first);

    // A death restarts the level: the iteration that resets it is the first of the new play.
    ball->Die();
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }));
    std::vector<Vec2> again{ball->Position()};
    const std::vector<Vec2> rest = record(149);
    again.insert(again.end(), rest.begin(), rest.end());
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace qv::test
