#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "play/tests/level_fixture.h"
#include "tiles/accelerator.h"
#include "tiles/asteroid.h"
#include "tiles/cannon.h"
#include "tiles/shooter.h"
#include "tiles/shooter_ways.h"
#include "tiles/sprite_slots.h"
#include "tiles/wall_slide.h"

namespace qv::test {
namespace {

constexpr uint8_t kDelay = 22, kInterval = 23, kSpeed = 26, kDirection = 27, kDestructible = 104;
// Directions count eighths of a turn clockwise from up, so up-right is 1, right is 2, down is 4
// and left is 6. They are doubles because legend properties take numbers of that type.
constexpr double kUp = 0, kUpRight = 1, kRight = 2, kDown = 4, kLeft = 6;

// Extends the default legend, so the usual marks for ball and walls stay usable in the drawings.
// Tests take a copy and override single entries; a mark reused here replaces the default one.
AsciiLegend LauncherLegend() {
    AsciiLegend l = DefaultLegend();
    l['S'] = {402, Vec2i::Up(), {{kDirection, kUp}}, ColorTable::Transparent};
    l['W'] = {405, Vec2i::Up(), {}, ColorTable::Transparent};  // four-way rotating launcher
    l['E'] = {406, Vec2i::Up(), {}, ColorTable::Transparent};  // eight-way rotating launcher
    l['>'] = {307, Vec2i::Up(), {{kDirection, kRight}}, ColorTable::Transparent};  // speed pad
    l['A'] = {307, Vec2i::Up(), {{kDirection, kUp}}, ColorTable::Transparent};
    l['l'] = {412, Vec2i::Up(), {}, ColorTable::Transparent};  // slides on its left face
    l['r'] = {413, Vec2i::Up(), {}, ColorTable::Transparent};  // slides on its right face
    l['w'] = {411, Vec2i::Up(), {}, ColorTable::Transparent};  // both faces
    // Same tile id as 'w'; only the facing differs, which is what the wall-slide test relies on to
    // tell the two apart.
    l['t'] = {411, Vec2i::Right(), {}, ColorTable::Transparent};  // both faces, turned
    return l;
}

class Launchers : public LevelFixture {
protected:
    // Fatal checks inside Load only leave Load, so the ball is checked again here. A fatal failure
    // here likewise only returns to the test body, which goes on running.
    void Start(const std::vector<std::string>& rows, const AsciiLegend& legend = LauncherLegend(),
               const std::string& keys = "") {
        Load(rows, legend, keys);
        ASSERT_NE(ball, nullptr);
    }
};

// The launch is recognised by the ball's gravity scale dropping to zero. RunUntil tests its
// condition after every single step, so position and velocity are read in the step of the launch,
// before the flight can change them.
TEST_F(Launchers, ALandingOnALauncherFliesTheBallAlongItsDirection) {
    struct Case {
        double direction;
        double destructible;
        Vec2 velocity;
    };
    const Case cases[] = {
        {kUp, 0, {0.0f, 10.0f}},
        {kUp, 1, {0.0f, 11.5f}},
        {kUpRight, 0, {7.1f, 7.1f}},
        {kRight, 0, {10.0f, 0.0f}},
        {kLeft, 1, {-11.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Folds both inputs into one number for the failure message: left with destructible set
        // gives 6 * 10 + 1 = 61.
        SCOPED_TRACE(c.direction * 10 + c.destructible);
        AsciiLegend legend = LauncherLegend();
        // Assigning the list drops the direction set in LauncherLegend, so the direction has to be
        // given again beside the destructible flag.
        legend['S'].properties = {{kDirection, c.direction}, {kDestructible, c.destructible}};
        Start({".......", ".......", ".......", "...P...", ".......", "...S...", "......."}, legend);
        Shooter* shooter = At<Shooter>(3, 5);
        ASSERT_NE(shooter, nullptr);
        ASSERT_TRUE(RunUntil([&] { return ball->GravityScale() == 0.0f; }));
        EXPECT_NEAR(ball->Velocity().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(ball->Velocity().y, c.velocity.y, 1e-4f);
        // A destructible launcher is used up by its one launch and goes inactive, while a plain
        // one stays in the level.
        EXPECT_EQ(shooter->Object().ActiveSelf(), c.destructible == 0);
        EXPECT_FALSE(ball->IsDead());
        const Vec2 at = ball->Position() - shooter->Position();
        // An upward launch puts the ball exactly one cell above the launcher but keeps a sideways
        // offset of up to a quarter cell. The other directions place the ball relative to the
        // launcher's centre, so both axes can be predicted there.
        if (c.direction == kUp) {
            EXPECT_FLOAT_EQ(at.y, 1.0f);
            EXPECT_LE(std::fabs(at.x), 0.25f);
        } else {
            const Vec2 d = shooter->Direction().ToFloat();
            // Half the ball plus 0.51 along the direction leaves the ball's edge 0.01 beyond the
            // half-cell face for a launch straight to the side.
            const Vec2 expected = d * (ball->Size() * 0.5f + 0.51f);
            EXPECT_NEAR(at.x, expected.x, 1e-4f);
            EXPECT_NEAR(at.y, expected.y, 1e-4f);
        }
    }
}

// A sideways throw flies on past the launcher's face wherever the launcher
// stands: the ball leaves from beside the face and may still touch it for a
// step (far from the origin the gap rounds to a touch), which does not end
// the throw.
TEST_F(Launchers, ASidewaysThrowFliesOnWhereverTheLauncherStands) {
    for (const int column : {3, 15, 16, 20, 33}) {
        for (const double direction : {kRight, kLeft}) {
            SCOPED_TRACE(std::to_string(column) + (direction == kRight ? " right" : " left"));
            AsciiLegend legend = LauncherLegend();
            legend['S'].properties = {{kDirection, direction}};
            std::vector<std::string> rows(9, std::string(37, '.'));
            rows[3][static_cast<size_t>(column)] = 'P';
            rows[5][static_cast<size_t>(column)] = 'S';
            Start(rows, legend);
            ASSERT_TRUE(RunUntil([&] { return ball->GravityScale() == 0.0f; }));
            Run(1);
            for (int i = 0; i < 3; ++i) {
                Run(1);
                EXPECT_EQ(ball->GravityScale(), 0.0f) << "the throw ended after " << i + 2 << " steps";
                EXPECT_NEAR(std::fabs(ball->Velocity().x), 10.0f, 1e-4f);
            }
        }
    }
}

// The same for a four-way launcher's sideways release: the ball it fires
// leaves, it is not caught again by the face it left through.
class FourWayRelease : public Launchers, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(FourWayRelease, TheBallLeavesSidewaysWhereverTheLauncherStands) {
    const auto [column, side] = GetParam();
    const Vec2i aim{side, 0};
    std::vector<std::string> rows(9, std::string(37, '.'));
    rows[3][static_cast<size_t>(column)] = 'P';
    rows[5][static_cast<size_t>(column)] = 'W';
    Start(rows);
    ShooterWays* launcher = At<ShooterWays>(column, 5);
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ball->IsHolding(); }));
    ASSERT_TRUE(RunUntil([&] { return launcher->Direction() == aim; }));
    session.Input().Press(static_cast<int>(session.Input().Iteration()) + 1,
                          side > 0 ? ControlKey::Right : ControlKey::Left);
    ASSERT_TRUE(RunUntil([&] { return !ball->IsHolding(); }, 5));
    for (int i = 0; i < 4; ++i) {
        Run(1);
        EXPECT_FALSE(ball->IsHolding()) << "caught again after " << i + 1 << " steps";
        EXPECT_NEAR(ball->Velocity().x, 10.0f * static_cast<float>(side), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, FourWayRelease,
                         ::testing::Combine(::testing::Values(3, 16, 20, 33), ::testing::Values(1, -1)));

TEST_F(Launchers, ALandingUpOffCentreIsClampedToAQuarterCell) {
    Start({".......", ".......", "....P..", ".......", "...S...", "..#.#.."});
    Shooter* shooter = At<Shooter>(3, 4);
    // Nudge the ball off the launcher's centre before it lands.
    ball->SetPositionForce({3.4f, ball->Y()});
    ASSERT_TRUE(RunUntil([&] { return ball->GravityScale() == 0.0f; }));
    // The launcher is at x = 3 and the ball was moved to 3.4. The offset of 0.4 exceeds the limit
    // of 0.25, so the ball leaves from 3.25.
    EXPECT_FLOAT_EQ(ball->X(), shooter->X() + 0.25f);
    EXPECT_FLOAT_EQ(ball->Y(), shooter->Y() + 1.0f);
    EXPECT_EQ(shooter->CollisionPriority(), 1);
}

// Catches the ball, then logs every change of aim together with the step it happened in. The
// logged aims prove the turning sense and the angle, the logged steps prove the period.
TEST_F(Launchers, RotatingLaunchersHoldTheBallAndStepClockwiseKeepingTheirPeriod) {
    struct Case {
        char tile;
        int ways;
        float period;
    };
    for (const Case c : {Case{'W', 4, 0.25f}, Case{'E', 8, 0.2f}}) {
        SCOPED_TRACE(c.ways);
        Start({".....", "..P..", ".....", std::string("..") + c.tile + "..", "....."});
        ShooterWays* launcher = At<ShooterWays>(2, 3);
        ASSERT_NE(launcher, nullptr);
        // The number of ways comes from the tile id alone: neither legend entry for these
        // launchers has properties.
        EXPECT_EQ(launcher->Ways(), c.ways);
        EXPECT_FALSE(launcher->ArrowShown());
        ASSERT_TRUE(RunUntil([&] { return ball->IsHolding(); }));
        EXPECT_TRUE(ball->HasAbility(Ability::Hide));
        EXPECT_EQ(ball->Position(), launcher->Position());
        EXPECT_TRUE(launcher->ArrowShown());
        EXPECT_EQ(launcher->Direction(), Vec2i::Up());
        // The aim over two full turns: clockwise, one step per period.
        std::vector<Vec2i> aims{launcher->Direction()};
        std::vector<int> changes{steps};
        const int turns = 2 * c.ways;
        // The list already holds the starting aim, so two full turns need turns + 1 entries: 9 for
        // four ways, 17 for eight. Load resets the step counter, so the bound of 400 covers this
        // level alone and ends the loop if the aim stands still.
        while (static_cast<int>(aims.size()) <= turns && steps < 400) {
            Run(1);
            if (launcher->Direction() != aims.back()) {
                aims.push_back(launcher->Direction());
                changes.push_back(steps);
            }
        }
        ASSERT_EQ(static_cast<int>(aims.size()), turns + 1);
        for (size_t i = 1; i < aims.size(); ++i) {
            // With x passed first, atan2 measures the angle clockwise from up: up is 0 and right
            // is 90 degrees. Old minus new is therefore negative for a clockwise step.
            const float turn = std::atan2(static_cast<float>(aims[i - 1].x), static_cast<float>(aims[i - 1].y)) -
                               std::atan2(static_cast<float>(aims[i].x), static_cast<float>(aims[i].y));
            // Wraps the difference where atan2 jumps from 180 to -180. From down (180) to left
            // (-90) the raw difference is 270, which the remainder brings to -90 like the other
            // quarter turns.
            const float degrees = std::remainder(turn * 180.0f / 3.14159265f, 360.0f);
            EXPECT_NEAR(degrees, -360.0f / static_cast<float>(c.ways), 0.5f) << i;
        }
        // Remainders are carried: the whole run is as long as its periods.
        const float expected = static_cast<float>(turns) * c.period / 0.02f;
        // Four ways need 8 * 0.25 / 0.02 = 100 steps, although one period is 12.5 steps and so
        // cannot end on a step every time. Dropping the half step on each turn would drift by
        // about four steps, well beyond the tolerance of one. Eight ways need 16 * 0.2 / 0.02 =
        // 160.
        EXPECT_NEAR(static_cast<float>(changes.back() - changes.front()), expected, 1.0f);
        EXPECT_TRUE(ball->IsHolding());
        EXPECT_FALSE(ball->IsDead());
    }
}

TEST_F(Launchers, APressFiresTheHeldBallAlongTheAimUnlessThatFaceIsWalled) {
    // Four ways: open upwards, walled below and on the right; the block on
    // the left is another launcher, which does not wall that face.
    Start({".....", "..P..", ".....", ".SW#.", "..#.."});
    ShooterWays* launcher = At<ShooterWays>(2, 3);
    ASSERT_TRUE(RunUntil([&] { return ball->IsHolding(); }));
    EXPECT_TRUE(launcher->CanAction(*ball, 1));  // up
    // The waits follow the clockwise order up, right, down, left, up. Changing their order would
    // still pass but could cost almost a full turn per wait.
    ASSERT_TRUE(RunUntil([&] { return launcher->Direction() == Vec2i::Right(); }));
    EXPECT_FALSE(launcher->CanAction(*ball, 1));
    // Asks for the release directly while the aim points at the wall on the right. The ball has to
    // stay held, which shows that the release itself respects the blocked face and not just
    // CanAction.
    ball->State().EscapeFromHolder(1);
    EXPECT_TRUE(ball->IsHolding());
    ASSERT_TRUE(RunUntil([&] { return launcher->Direction() == Vec2i::Down(); }));
    EXPECT_FALSE(launcher->CanAction(*ball, 1));
    ASSERT_TRUE(RunUntil([&] { return launcher->Direction() == Vec2i::Left(); }));
    EXPECT_TRUE(launcher->CanAction(*ball, 1));
    ASSERT_TRUE(RunUntil([&] { return launcher->Direction() == Vec2i::Up(); }));
    // The player's press releases it through the controller.
    session.Input().Press(static_cast<int>(session.Input().Iteration()) + 1, ControlKey::Right);
    // The press is scheduled for the next iteration, and five steps are less than the 12 or so for
    // which the aim stays up. The key is Right on purpose of contrast with the result: the ball
    // leaves straight up, so the aim decides the direction and the key only triggers.
    ASSERT_TRUE(RunUntil([&] { return !ball->IsHolding(); }, 5));
    EXPECT_FLOAT_EQ(ball->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(ball->Velocity().y, 10.0f);
    EXPECT_FALSE(ball->HasAbility(Ability::Hide));
    EXPECT_FALSE(launcher->ArrowShown());
    // The aim stopped with the launch.
    const Vec2i aim = launcher->Direction();
    // Twenty steps are 0.4 s, longer than the 0.25 s period, so an aim that still turned would
    // have moved by now.
    Run(20);
    EXPECT_EQ(launcher->Direction(), aim);
}

TEST_F(Launchers, TheSpeedPadSetsTheSpeedAlongItsDirectionAndKeepsTheOther) {
    // A ball falling through a pad facing right: full speed sideways, still falling.
    Start({".....", "..P..", ".....", "..>..", ".....", ".....", "....."});
    Accelerator* pad = At<Accelerator>(2, 3);
    // The ball starts without sideways speed, so the first positive x velocity marks the step in
    // which the pad took effect. The exact comparison below holds for that step only; one step
    // later just the upper limit is checked.
    ASSERT_TRUE(RunUntil([&] { return ball->Velocity().x > 0.0f; }));
    EXPECT_FLOAT_EQ(ball->Velocity().x, Accelerator::MaxSpeed);
    EXPECT_LT(ball->Velocity().y, 0.0f);
    Run(1);
    EXPECT_LE(ball->Velocity().x, Accelerator::MaxSpeed);
    // The pad blinks out on entry and fades back in over 0.3 s.
    EXPECT_LT(SpriteSlots::GetColor(*pad->arrow).a, 0.2f);
    // Together with the single step above this makes 17 steps, or 0.34 s, just past the end of the
    // fade.
    Run(16);
    EXPECT_FLOAT_EQ(SpriteSlots::GetColor(*pad->border).a, 1.0f);
    // A pad facing up lifts it at 10.625 without a sideways push.
    Start({".....", ".....", ".....", "..P..", ".....", "..A..", "....."});
    ASSERT_TRUE(RunUntil([&] { return ball->Velocity().y > 0.0f; }));
    EXPECT_FLOAT_EQ(ball->Velocity().y, Accelerator::MaxJump);
    EXPECT_FLOAT_EQ(ball->Velocity().x, 0.0f);
}

// The three arguments shape only 'C', which faces right. The downward 'c' keeps a delay of 10 s,
// or 500 steps, so within a short test it does not fire by its own timer.
AsciiLegend CannonLegend(double delay, double interval, double speed) {
    AsciiLegend l = LauncherLegend();
    l['C'] = {603, Vec2i::Up(),
              {{kDelay, delay}, {kInterval, interval}, {kSpeed, speed}, {kDirection, kRight}},
              ColorTable::Transparent};
    l['c'] = {603, Vec2i::Up(), {{kDelay, 10}, {kInterval, 10}, {kSpeed, 5}, {kDirection, kDown}},
              ColorTable::Transparent};
    return l;
}

TEST_F(Launchers, ACannonChargesThenFiresRedBallsThatFlyStraightAndVanishInWalls) {
    Start({"P........", "#........", ".........", "C......#.", "#########"}, CannonLegend(0.5, 1.0, 10));
    Cannon* cannon = At<Cannon>(0, 3);
    ASSERT_NE(cannon, nullptr);
    // A fill alpha of 0.5 means the cannon is not charging; later tests use the same value to tell
    // an idle or restarted cannon from a charged one.
    EXPECT_FLOAT_EQ(cannon->FillAlpha(), 0.5f);
    // Delay 0.5: the charge starts with play (after the first step) and fires 0.5 s later.
    ASSERT_TRUE(RunUntil([&] { return !cannon->Children().empty(); }, 40));
    // One step to start play plus 0.5 / 0.02 = 25 steps of charging.
    EXPECT_EQ(steps, 26);
    CannonBallChild* shot = cannon->Children().front();
    EXPECT_EQ(shot->color, CannonBallChild::Color::Red);
    const float x0 = shot->X();
    EXPECT_NEAR(x0, cannon->X() + 0.95f, 1e-4f);
    Run(2);
    // A shot keeps its speed and height: 10 units per second over two steps of 0.02 s is 0.4
    // units, with no fall along y.
    EXPECT_NEAR(shot->X() - x0, 2 * 10 * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(shot->Y(), cannon->Y());
    // It vanishes in the wall at x = 7, before the next shot.
    ASSERT_TRUE(RunUntil([&] { return cannon->Children().empty(); }, 40));
    // The next shot would be due 50 steps after the first, at step 76. Ending before 75 shows that
    // the list is empty because the shot vanished, not because it was observed between two later
    // shots.
    EXPECT_LT(steps, 75);
}

TEST_F(Launchers, ACannonFacingAPortalFiresFromThePartnerPortal) {
    AsciiLegend legend = CannonLegend(0, 1, 5);
    legend['U'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kLeft}}, ColorTable::Transparent};  // mouth to the cannon
    // Both portals carry the same value for property 103 and differ in their facing only.
    legend['u'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kUp}}, ColorTable::Transparent};
    Start({"........P", "........#", ".........", "CU...u...", "........."}, legend);
    Cannon* cannon = At<Cannon>(0, 3);
    ASSERT_TRUE(RunUntil([&] { return !cannon->Children().empty(); }, 60));
    CannonBallChild* shot = cannon->Children().front();
    // The portal stands directly in front of the cannon, so the shot is created at the partner
    // instead: the partner's centre (5, 1) plus half a cell along its upward facing gives (5,
    // 1.5).
    EXPECT_NEAR(shot->X(), 5.0f, 1e-4f);
    EXPECT_NEAR(shot->Y(), 1.5f, 1e-4f);
    EXPECT_EQ(shot->Direction(), Vec2i::Up());
    Run(3);
    EXPECT_NEAR(shot->Y(), 1.5f + 3 * 5 * 0.02f, 1e-4f);
}

TEST_F(Launchers, ACannonWithATooShortIntervalFiresNothingAndWithNoneNeverCharges) {
    Start({"........P", ".........", "C........", "#########"}, CannonLegend(0, 0.05, 5));
    Cannon* quick = At<Cannon>(0, 2);
    // 100 steps are 2 s, or forty intervals of 0.05 s, so the empty list is not a matter of
    // waiting too briefly.
    Run(100);
    EXPECT_TRUE(quick->Children().empty());
    EXPECT_FLOAT_EQ(quick->FillAlpha(), 1.0f);  // it charged, then stopped
    Start({"........P", ".........", "C........", "#########"}, CannonLegend(0, 0, 5));
    // Start has loaded the level anew, so the cannon must be looked up again; the earlier pointer
    // belongs to the previous load.
    Cannon* idle = At<Cannon>(0, 2);
    Run(100);
    EXPECT_TRUE(idle->Children().empty());
    // With an interval of zero the alpha stays at its idle 0.5, whereas the too short interval
    // above left it at 1. The alpha is what separates the two cases, since neither fires.
    EXPECT_FLOAT_EQ(idle->FillAlpha(), 0.5f);
}

TEST_F(Launchers, ALandingOnACannonFiresABlueBallThatBreaksTheFirstDestructibleBlock) {
    // A cannon facing down under the ball; its blue shot breaks the
    // breakable block below and vanishes in it, leaving the one under it.
    Start({"...", ".P.", "...", ".c.", "...", ".D.", ".D.", "..."}, CannonLegend(10, 10, 5));
    Cannon* cannon = At<Cannon>(1, 3);
    // GameMap counts y from the bottom, unlike At. In this drawing of eight rows, row 5 is y = 2
    // and row 6 is y = 1.
    BaseTile* first = GameMap::Get(ctx, 1, 2);
    BaseTile* second = GameMap::Get(ctx, 1, 1);
    // The cannon's own first shot is 500 steps away, so a shot within 60 steps can only come from
    // the landing.
    ASSERT_TRUE(RunUntil([&] { return !cannon->Children().empty(); }, 60));
    EXPECT_EQ(cannon->Children().front()->color, CannonBallChild::Color::Blue);
    ASSERT_TRUE(RunUntil([&] { return cannon->Children().empty(); }, 40));
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_TRUE(second->Object().ActiveSelf());
}

TEST_F(Launchers, ACannonBallKillsTheBallAndTheRestartTakesEveryShotBack) {
    AsciiLegend legend = CannonLegend(0, 0.5, 8);
    legend['d'] = legend['c'];
    // The copied entry keeps the tile id; the whole property list is replaced to give a cannon
    // that fires down without delay, every 0.5 s.
    legend['d'].properties = {{kDelay, 0}, {kInterval, 0.5}, {kSpeed, 8}, {kDirection, kDown}};
    Start({"...", ".d.", "...", "...", "...", "...", ".P.", "###"}, legend);
    Cannon* cannon = At<Cannon>(1, 1);
    ASSERT_TRUE(RunUntil([&] { return ball->IsDead(); }, 120));
    // The shot that killed the ball is spent on it: none is left at the ball.
    for (const CannonBallChild* shot : cannon->Children()) {
        // Shots follow each other 0.5 * 8 = 4 units apart, so one still in flight is well over a
        // unit away from the ball.
        EXPECT_GT((shot->Position() - ball->Position()).Length(), 1.0f);
    }
    // Nothing is called to restart: stepping on is enough for the ball to come back to life.
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 20));  // restarted
    EXPECT_TRUE(cannon->Children().empty());
    EXPECT_FLOAT_EQ(cannon->FillAlpha(), 0.5f);
}

TEST_F(Launchers, ARockSpawnerKeepsAtMostTenRocksAndTheRestartTakesThemBack) {
    AsciiLegend legend = LauncherLegend();
    legend['O'] = {606, Vec2i::Up(), {{kDelay, 0.2}, {kInterval, 10}}, ColorTable::Transparent};
    Start({"O....", ".....", ".....", "....P", "....#"}, legend);
    Asteroid* spawner = At<Asteroid>(0, 0);
    ASSERT_NE(spawner, nullptr);
    // The first rock after the delay: it falls under gravity and breaks out of the map.
    ASSERT_TRUE(RunUntil([&] { return !spawner->Children().empty(); }, 20));
    // Ten steps of delay plus the first step of play, with one step of tolerance.
    EXPECT_NEAR(steps, 11, 1);
    AsteroidChild* first = spawner->Children().front();
    // In the step that creates it the rock has not moved yet, so its position equals the spawner's
    // exactly.
    EXPECT_EQ(first->Position(), spawner->Position());
    Run(5);
    EXPECT_LT(first->Y(), spawner->Y());
    // Spawned by hand, the eleventh rock takes the oldest's place.
    for (int i = 0; i < 9; ++i) spawner->Spawn();
    // One rock from the timer and nine by hand make ten. The interval of 10 s keeps the timer from
    // adding another during the test, which would upset these counts.
    ASSERT_EQ(spawner->Children().size(), Asteroid::MaxRocks);
    EXPECT_EQ(spawner->Children().front(), first);
    AsteroidChild* second = spawner->Children()[1];
    spawner->Spawn();
    EXPECT_EQ(spawner->Children().size(), Asteroid::MaxRocks);
    // The list runs from oldest to newest, so dropping the oldest moves the former second rock to
    // the front while the size stays at the limit.
    EXPECT_EQ(spawner->Children().front(), second);
    // A rock landing on the ball kills it; the restart releases every rock.
    AsteroidChild& rock = spawner->Spawn();
    // Placing the rock one unit above the ball makes the hit certain without a spawner over the
    // ball's column.
    rock.SetPositionForce(ball->Position() + Vec2{0.0f, 1.0f});
    ASSERT_TRUE(RunUntil([&] { return ball->IsDead(); }, 60));
    EXPECT_FALSE(rock.Object().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 20));
    EXPECT_TRUE(spawner->Children().empty());
}

TEST_F(Launchers, RocksPassThroughPortalsAndARockLandingOnACannonFiresABlueBall) {
    AsciiLegend legend = CannonLegend(10, 10, 5);
    legend['O'] = {606, Vec2i::Up(), {{kDelay, 0}, {kInterval, 10}}, ColorTable::Transparent};
    legend['u'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kUp}}, ColorTable::Transparent};
    legend['R'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kRight}}, ColorTable::Transparent};
    // The rock falls into the upward mouth and leaves the partner's mouth to the right.
    Start({"O.......P", "........#", "......R..", ".........", "u........", "........."}, legend);
    Asteroid* spawner = At<Asteroid>(0, 0);
    ASSERT_TRUE(RunUntil([&] { return !spawner->Children().empty(); }, 30));
    AsteroidChild* rock = spawner->Children().front();
    // The empty list is tested first, so the rock is no longer read once it has been taken back.
    // The check that follows tells a rock that came through from one that broke on the way.
    ASSERT_TRUE(RunUntil([&] { return spawner->Children().empty() || rock->X() > 5.0f; }, 100));
    ASSERT_FALSE(spawner->Children().empty());
    // The rock fell straight down before, so sideways speed can only come from the partner's
    // facing.
    EXPECT_GT(rock->Velocity().x, 0.0f);
    Run(2);
    EXPECT_FALSE(spawner->Children().empty());
    // A rock landing on a cannon's top fires a blue ball.
    legend['C'] = legend['c'];
    legend['C'].properties = {{kDelay, 10}, {kInterval, 10}, {kSpeed, 5}, {kDirection, kRight}};
    Start({"O.......P", "........#", ".........", "C........", "........."}, legend);
    Cannon* cannon = At<Cannon>(0, 3);
    // The rock gets here in under 60 steps while the cannon's timer needs 500, so this shot is the
    // answer to the landing.
    ASSERT_TRUE(RunUntil([&] { return !cannon->Children().empty(); }, 60));
    EXPECT_EQ(cannon->Children().front()->color, CannonBallChild::Color::Blue);
}

TEST_F(Launchers, WallSlideFacesFollowTheTemplateAndATurnedBlockHasNone) {
    Start({"P....", "lrwt.", "#####"});
    struct Case {
        int x;
        bool left, right;
    };
    // The cases go along the drawn row "lrwt". The last block has the id of the third but is
    // turned to the right, and then neither side slides.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.x);
        WallSlide* block = At<WallSlide>(c.x, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Kind(), TileKind::WallSlide);
        EXPECT_EQ(block->EnabledDirection(Vec2i::Left()), c.left);
        EXPECT_EQ(block->EnabledDirection(Vec2i::Right()), c.right);
        EXPECT_FALSE(block->EnabledDirection(Vec2i::Up()));
    }
}

TEST_F(Launchers, ABallHittingAWallSlideBlockIsHeldOnASlideFaceAndPushedOnTheOthers) {
    struct Case {
        char tile;
        float push;
    };
    // The ball comes from the left and meets the left face. That face slides on 'l', giving 0.85,
    // but not on 'r', whose sliding face is on the far side, giving 2.5.
    for (const Case c : {Case{'l', 0.85f}, Case{'r', 2.5f}}) {
        SCOPED_TRACE(c.tile);
        const std::string wall = std::string("......") + c.tile + "...";
        Start({"..........", wall, wall, std::string(".P....") + c.tile + "...", "##########"},
              LauncherLegend(), "0:+R");
        std::vector<float> speeds;
        // Logs the speed of every step, because the contact value may last for a single step and a
        // check at the end would miss it. Passing x = 6 ends the loop early and makes the position
        // check below fail.
        for (int i = 0; i < 150; ++i) {
            Run(1);
            speeds.push_back(ball->Velocity().x);
            if (ball->X() > 6.0f) break;
        }
        // The contact sets the speed toward the block once; the ball stays left of it.
        EXPECT_NE(std::find(speeds.begin(), speeds.end(), c.push), speeds.end());
        EXPECT_LT(ball->X(), 6.0f);
        EXPECT_FALSE(ball->IsDead());
    }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// What the launchers of one level show in one step, compared bit for bit.
struct LauncherFrame {
    // The first shot and first rock keep their default value while the counts are zero, so frames
    // without shots or rocks still compare equal.
    Vec2 ball, firstShot, firstRock;
    Vec2i aim;
    bool holding = false, arrow = false;
    size_t shots = 0, rocks = 0;
    float cannonAlpha = 0.0f;
    // A member added to the frame joins the comparison by itself, but has to be added to PrintTo
    // by hand to show up in failure messages.
    bool operator==(const LauncherFrame&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LauncherFrame; elsewhere a failure would print raw bytes.
void PrintTo(const LauncherFrame& f, std::ostream* os) {
    *os << "ball (" << f.ball.x << ", " << f.ball.y << ") aim (" << f.aim.x << ", " << f.aim.y << ") holding "
        << f.holding << " arrow " << f.arrow << " shots " << f.shots << " (" << f.firstShot.x << ", "
        << f.firstShot.y << ") rocks " << f.rocks << " (" << f.firstRock.x << ", " << f.firstRock.y << ") charge "
        << f.cannonAlpha;
}

class LauncherReplay : public Launchers {
protected:
    // Hides the inherited Start, hence the qualified call below. Short delays and intervals, 15
    // steps between shots and 20 between rocks, put several of both into one recording.
    void Start() {
        AsciiLegend legend = CannonLegend(0.1, 0.3, 6);
        legend['O'] = {606, Vec2i::Up(), {{kDelay, 0.2}, {kInterval, 0.4}}, ColorTable::Transparent};
        Launchers::Start({"..P.....O..",  //
                          "...........",  //
                          "..W........",  //
                          "...........",  //
                          "C.......#..",  //
                          "###########"},
                         legend);
    }
    // Looks the tiles up on each call, so it works after a reload as well. It returns a value,
    // which rules out the fatal ASSERT macros; a missing tile is reported and gives an empty
    // recording instead.
    std::vector<LauncherFrame> Record(int n) {
        ShooterWays* launcher = At<ShooterWays>(2, 2);
        Cannon* cannon = At<Cannon>(0, 4);
        Asteroid* spawner = At<Asteroid>(8, 0);
        EXPECT_TRUE(launcher && cannon && spawner);
        std::vector<LauncherFrame> frames;
        if (!(launcher && cannon && spawner)) return frames;
        for (int i = 0; i < n; ++i) {
            Run(1);
            LauncherFrame f;
            f.ball = ball->Position();
            f.aim = launcher->Direction();
            f.holding = ball->IsHolding();
            f.arrow = launcher->ArrowShown();
            f.shots = cannon->Children().size();
            if (f.shots > 0) f.firstShot = cannon->Children().front()->Position();
            f.rocks = spawner->Children().size();
            if (f.rocks > 0) f.firstRock = spawner->Children().front()->Position();
            f.cannonAlpha = cannon->FillAlpha();
            frames.push_back(f);
        }
        return frames;
    }
};

// Caught by a rotating launcher, the ball dies held; after the restart the
// launcher aims up again, catches it again and the cannon and the spawner
// start over with nothing left from the first play.
TEST_F(LauncherReplay, ALevelWithLaunchersPlaysTheSameAfterADeathWhileHeld) {
    Start();
    const std::vector<LauncherFrame> first = Record(120);
    ASSERT_EQ(first.size(), 120u);
    // The ball must still be held in the last frame, since the death that follows is meant to
    // strike a held ball.
    ASSERT_TRUE(first.back().holding);
    EXPECT_GT(first.back().shots, 0u);
    EXPECT_GT(first.back().rocks, 0u);
    ball->Die();
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 20));
    // The restarted play runs one iteration ahead of a loaded one.
    const std::vector<LauncherFrame> second = Record(119);
    // The wait for the restart has already used up the first step of the new play. Frame 0 of the
    // second recording therefore matches frame 1 of the first, and frame 118 matches frame 119.
    ASSERT_EQ(second.size(), first.size() - 1);
    for (size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], first[i + 1]) << "restart, step " << i;
    // Loads again into the same session, so anything the earlier plays left behind would show. No
    // step is consumed here, and the frames match without a shift.
    Start();
    const std::vector<LauncherFrame> third = Record(120);
    for (size_t i = 0; i < third.size(); ++i) ASSERT_EQ(third[i], first[i]) << "reload, step " << i;
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A shot in flight into a portal facing it leaves the partner's mouth and
// flies on along the partner's facing.
TEST_F(Launchers, ACannonBallInFlightPassesThroughAFacingPortal) {
    AsciiLegend legend = CannonLegend(0, 1, 5);
    legend['U'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kLeft}}, ColorTable::Transparent};
    legend['u'] = {410, Vec2i::Up(), {{103, 0}, {kDirection, kUp}}, ColorTable::Transparent};
    Start({"........P", "........#", ".........", ".........", ".........", "C..U..u..", "........."}, legend);
    Cannon* cannon = At<Cannon>(0, 5);
    ASSERT_TRUE(RunUntil([&] { return !cannon->Children().empty(); }, 60));
    CannonBallChild* shot = cannon->Children().front();
    // Stops on success or on the loss of the shot, and the next check tells which. The first
    // portal is at x = 3 and its partner at x = 6, so passing 5 means a jump and not plain flight.
    ASSERT_TRUE(RunUntil([&] { return shot->X() > 5.0f || !shot->Object().ActiveSelf(); }, 40));
    ASSERT_TRUE(shot->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(shot->X(), 6.0f);
    EXPECT_EQ(shot->Direction(), Vec2i::Up());
    const float y = shot->Y();
    Run(10);
    // The next shot is due 50 steps after the first, later than this point, so the only entry is
    // the shot being followed.
    ASSERT_EQ(cannon->Children().size(), 1u);
    EXPECT_NEAR(shot->Y(), y + 10 * 5 * 0.02f, 1e-4f);
}

}  // namespace
}  // namespace qv::test
