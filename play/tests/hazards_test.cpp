/*
 * Draws tiny levels as text, plays them a fixed number of steps at a time and checks how blinking,
 * patrolling, falling, stepping and flying hazards move, kill and restart. A test builds a legend,
 * loads its rows with Start, picks tiles out with At and advances the level with Run or RunUntil,
 * reading the step counter for timings. At counts rows from the top of the drawing, while
 * positions and the simulator's Get count from the bottom. Tiles are looked up again after a new
 * Start. The last parts compare whole plays step by step, after a death and after a second load.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/physics/collider.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "play/tests/level_fixture.h"
#include "tiles/blink.h"
#include "tiles/dagger.h"
#include "tiles/drop.h"
#include "tiles/move.h"
#include "tiles/red.h"
#include "tiles/red_blue.h"
#include "tiles/red_bounce.h"
#include "tiles/wall_dagger.h"

namespace qv::test {
namespace {

// Keys of the properties that the legend cells set, each paired with a double, so colours and
// flags are written as 0 and 1. A few cells further down write their key as a plain number
// instead.
constexpr uint8_t kValue = 21, kDelay = 22, kInterval = 23, kVisible = 24, kInvisible = 25, kSpeed = 26,
                  kDirection = 27, kCcw = 30, kColor = 103;
// Directions go clockwise in twos from up.
constexpr double kUp = 0, kRight = 2, kDown = 4, kLeft = 6;

// Places a tile upright and without a colour word, so the way a hazard faces comes from its
// kDirection property alone and its colour from kColor.
AsciiCell Cell(uint32_t id, std::vector<CellProperty> properties) {
    return {id, Vec2i::Up(), std::move(properties), ColorTable::Transparent};
}

// Extends the default legend, which supplies the ball, walls and spikes. It is returned by value,
// so a test can add or replace letters for its own level without touching the others. Upper and
// lower case of one letter are not always the same tile.
AsciiLegend HazardLegend() {
    AsciiLegend l = DefaultLegend();
    // With no delay and no hidden time the block is there from the start and stays, which lets a
    // test use it as a fixed obstacle.
    l['b'] = Cell(305, {{kDelay, 0}, {kVisible, 1}, {kInvisible, 0}, {kColor, 0}});  // blue, always shown
    l['B'] = Cell(305, {{kDelay, 0}, {kVisible, 1}, {kInvisible, 0}, {kColor, 1}});  // red, always shown
    l['k'] = Cell(306, {{kDelay, 0}, {kVisible, 1}, {kInvisible, 0}, {kColor, 0}});  // deadly blink
    l['x'] = Cell(308, {});                                                          // red-blue
    l['R'] = Cell(601, {{kSpeed, 3.5}, {kDirection, kRight}});
    // At 0.5 cells per second it moves 0.01 cells in a 0.02 s step, so it is still under whatever
    // falls on it from a few cells up; the 3.5 of 'R' gives 0.07 cells a step.
    l['r'] = Cell(601, {{kSpeed, 0.5}, {kDirection, kRight}});
    // The two stepping blocks differ in colour alone: 0 takes one cell per landing, 1 keeps
    // stepping until something stops it.
    l['M'] = Cell(501, {{kColor, 0}, {kDirection, kRight}});
    l['F'] = Cell(501, {{kColor, 1}, {kDirection, kRight}});
    l['d'] = Cell(604, {{kSpeed, 3}, {kDirection, kRight}});
    l['l'] = Cell(604, {{kSpeed, 3}, {kDirection, kLeft}});
    l['o'] = Cell(403, {});
    // On the top face of a wall, kCcw 0 sets off to the right and 1 to the left.
    l['w'] = Cell(605, {{kSpeed, 2}, {kCcw, 0}, {kDirection, kUp}});
    l['W'] = Cell(605, {{kSpeed, 2}, {kCcw, 1}, {kDirection, kUp}});
    l['U'] = Cell(410, {{kColor, 0}, {kDirection, kLeft}});  // portal, mouth left
    l['u'] = Cell(410, {{kColor, 0}, {kDirection, kUp}});    // its partner, mouth up
    l['Z'] = Cell(502, {{100, 0x01}});                       // laser, red beam up
    l['z'] = Cell(502, {{100, 0x10}});                       // laser, blue beam up
    return l;
}

class Hazards : public LevelFixture {
protected:
    // Runs no step after loading, so a test can look at the tiles as they are before play has
    // moved them.
    void Start(const std::vector<std::string>& rows, const AsciiLegend& legend = HazardLegend()) { Load(rows, legend); }
};

TEST_F(Hazards, BlinkBlocksKeepTheirRhythmInWholeStepsWithRemaindersCarried) {
    // Delay 0.1, shown 0.33, hidden 0.21: neither period is a whole number of steps.
    AsciiLegend legend = HazardLegend();
    // Replaces the permanently shown 'b' for this level. In steps of 0.02 s the periods are 16.5
    // and 10.5 steps, so a block that dropped the half steps would drift.
    legend['b'] = Cell(305, {{kDelay, 0.1}, {kVisible, 0.33}, {kInvisible, 0.21}, {kColor, 0}});
    Start({"b....", ".....", "....P", "....#"}, legend);
    Blink* blink = At<Blink>(0, 0);
    ASSERT_NE(blink, nullptr);
    EXPECT_FALSE(blink->IsEnabled());
    EXPECT_FLOAT_EQ(blink->FillAlpha(), 0.0f);
    // Step numbers at which the block appeared and vanished. It starts hidden, so shows[i] and
    // hides[i] belong to the same period.
    std::vector<int> shows, hides;
    bool was = false;
    for (int i = 0; i < 600; ++i) {
        Run(1);
        const bool now = blink->IsEnabled();
        if (now && !was) shows.push_back(steps);
        if (!now && was) hides.push_back(steps);
        was = now;
    }
    ASSERT_GE(shows.size(), 20u);
    // The first show comes one step after play starts plus the delay.
    EXPECT_EQ(shows[0], 1 + 5);
    // The last show may not have ended when the run stops, hence the second bound. A period of
    // 16.5 steps has to come out as 16 or 17, depending on the remainder carried into it.
    for (size_t i = 0; i + 1 < shows.size() && i < hides.size(); ++i) {
        const int shown = hides[i] - shows[i];
        EXPECT_TRUE(shown == 16 || shown == 17) << i << ": " << shown;
    }
    // Twenty periods of 0.54 s are 540 steps exactly: no drift.
    EXPECT_NEAR(shows[20] - shows[0], 540, 1);
}

TEST_F(Hazards, BlinkBlocksWithNoVisibleTimeNeverShowAndWithNoHiddenTimeStayShown) {
    AsciiLegend legend = HazardLegend();
    legend['n'] = Cell(305, {{kDelay, 0}, {kVisible, 0}, {kInvisible, 1}, {kColor, 0}});
    legend['s'] = Cell(305, {{kDelay, 0.2}, {kVisible, 0.5}, {kInvisible, 0}, {kColor, 0}});
    Start({"n.s..", ".....", "....P", "....#"}, legend);
    Blink* never = At<Blink>(0, 0);
    Blink* stays = At<Blink>(2, 0);
    // The delay of 0.2 s is ten steps, and play itself takes one step to start: still hidden after
    // step 10, shown on step 11.
    Run(10);
    EXPECT_FALSE(stays->IsEnabled());
    Run(1);
    EXPECT_TRUE(stays->IsEnabled());
    // The fill fades in to 0.75 over 0.1 s.
    EXPECT_LT(stays->FillAlpha(), 0.75f);
    // The fade of 0.1 s takes five steps, so six more are enough to reach the full value.
    Run(6);
    EXPECT_FLOAT_EQ(stays->FillAlpha(), Blink::ShownAlpha);
    // 200 steps are 4 s, eight times the visible time of 0.5 s. With a hidden time of zero the
    // block must not drop out at any of those period ends.
    Run(200);
    EXPECT_FALSE(never->IsEnabled());
    EXPECT_FLOAT_EQ(never->FillAlpha(), 0.0f);
    EXPECT_TRUE(stays->IsEnabled());
}

TEST_F(Hazards, ShownBlueBlinkBlocksBounceTheBallAndRedOnesKill) {
    struct Case {
        char tile;
        bool kills;
    };
    // 'k' carries the same blue colour as 'b', so its kill comes from the kind of block and not
    // from the colour.
    for (const Case c : {Case{'b', false}, Case{'B', true}, Case{'k', true}}) {
        SCOPED_TRACE(c.tile);
        Start({"...", ".P.", "...", std::string(".") + c.tile + ".", "..."});
        // Stops on either outcome, in the very step of the contact. That is why the speed can be
        // compared with the full jump speed: gravity has not yet worn it down.
        ASSERT_TRUE(RunUntil([&] { return ball->IsDead() || ball->Velocity().y > 0.0f; }, 100));
        EXPECT_EQ(ball->IsDead(), c.kills);
        if (!c.kills) {
            EXPECT_FLOAT_EQ(ball->Velocity().y, Player::JUMP);
        }
    }
}

TEST_F(Hazards, ARedBlueBlockTurnsRedThenBlueOnceSetOff) {
    Start({"...", ".P.", "...", ".x.", "...", "...", "...", "...", "###"});
    RedBlue* block = At<RedBlue>(1, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->CurrentState(), RedBlue::State::Transparent);
    ASSERT_TRUE(RunUntil([&] { return block->CurrentState() != RedBlue::State::Transparent; }, 60));
    const int setOff = steps;
    EXPECT_EQ(block->CurrentState(), RedBlue::State::Changing);
    // While it changes the block has no working collider, so nothing can rest on it or be killed
    // by it until it turns red and solid.
    EXPECT_EQ(block->GetCollider()->Enabled(), false);
    ASSERT_TRUE(RunUntil([&] { return block->CurrentState() == RedBlue::State::Red; }, 100));
    // 0.85 s in whole steps; the step of the contact is the first one.
    EXPECT_EQ(steps - setOff, 42);
    EXPECT_FALSE(block->GetCollider()->IsTrigger());
    EXPECT_EQ(block->Object().Layer(), 7);
    ASSERT_TRUE(RunUntil([&] { return block->CurrentState() == RedBlue::State::Blue; }, 100));
    // 0.85 s and 0.5 s together are 67.5 steps, so blue comes in the 68th step, 67 after the
    // contact.
    EXPECT_EQ(steps - setOff, 67);  // 0.5 s more, the remainder carried
    // Red kills; blue is a plain block.
    block->currentState = RedBlue::State::Red;
    // The contact is handed to the block directly, so the ball need not be brought back to it.
    block->OnCollisionEnterPlayer(*ball, CollisionDirection::Top, {});
    EXPECT_TRUE(ball->IsDead());
}

TEST_F(Hazards, AnInvisibleBallDoesNotSetOffARedBlueBlockButADaggerDoes) {
    Start({"...P.", ".....", ".....", ".x...", ".....", "...#.", "#####"});
    Run(1);
    // The ability is given before the ball is moved above the block, so the ball is already
    // invisible when it comes down on it.
    ball->AddAbility(Ability::Invisible);
    ball->SetPositionForce({1.0f, 5.0f});
    RedBlue* block = At<RedBlue>(1, 3);
    Run(60);
    EXPECT_EQ(block->CurrentState(), RedBlue::State::Transparent);
    // A dagger flying through the small trigger sets it off.
    Start({"....P.", "....#.", "#d.x.#", "######"});
    RedBlue* passed = At<RedBlue>(3, 2);
    // At 3 cells per second the dagger covers 0.06 cells a step and the two cells to the block in
    // about 34 steps, well inside the limit. The ball bounces on its own wall and has no part in
    // this.
    ASSERT_TRUE(RunUntil([&] { return passed->CurrentState() != RedBlue::State::Transparent; }, 60));
}

TEST_F(Hazards, ARedBlockPatrolsBetweenWallsWithTheOvershootReflected) {
    Start({"....P..", "....#..", "#R...#.", "#######"});
    Red* red = At<Red>(1, 2);
    ASSERT_NE(red, nullptr);
    float maxX = 0.0f, minX = 10.0f;
    int reversals = 0;
    Vec2i dir = red->Direction();
    for (int i = 0; i < 200; ++i) {
        Run(1);
        maxX = std::max(maxX, red->X());
        minX = std::min(minX, red->X());
        if (red->Direction() != dir) ++reversals;
        dir = red->Direction();
    }
    // The last free cell is 4 and a step is 0.07 cells: from 1.0 the block reaches 3.94 after 42
    // steps, and the 43rd would take it to 4.01, which is reflected to 3.99. Stopping at the wall
    // would give 4.0 and turning early 3.94, and both fall outside these bounds.
    EXPECT_LT(maxX, 4.0f);
    EXPECT_GT(maxX, 3.97f);
    EXPECT_GT(minX, 1.0f - 1e-4f);
    EXPECT_GE(reversals, 2);
    EXPECT_TRUE(red->Object().ActiveSelf());
    // Squeezed between two walls: it stays and ends facing its own way.
    Start({"....P", "....#", "#R#..", "#####"});
    // With no free cell on either side it must neither creep into a wall nor be left facing the
    // wrong way after trying both.
    Red* stuck = At<Red>(1, 2);
    Run(30);
    EXPECT_FLOAT_EQ(stuck->X(), 1.0f);
    EXPECT_EQ(stuck->Direction(), Vec2i::Right());
}

TEST_F(Hazards, ARedBlockDiesOnSpikePointsRedBounceBlocksAndDaggersButTurnsAtFlatSides) {
    struct Case {
        const char* row;
        bool dies;
    };
    AsciiLegend legend = HazardLegend();
    // A delay of 10 s is 500 steps, far more than the 120 run here, so this block just falls and
    // is not thrown back up.
    legend['e'] = Cell(602, {{kDelay, 10}, {kInterval, 0}, {kValue, 10}, {kDirection, kUp}});
    for (const Case c : {Case{"#R..<#", true}, Case{"#R..^#", false}, Case{"#R..l#", true}, Case{"#R..B#", true},
                         Case{"#R..b#", false}, Case{"#r...#", true}}) {
        SCOPED_TRACE(c.row);
        // The red-bounce block above falls onto the slow red block below it.
        const std::string above = c.row[1] == 'r' ? ".e...P" : ".....P";
        Start({above, ".....#", c.row, "######"}, legend);
        Red* red = At<Red>(1, 2);
        Run(120);
        // A dead block is switched off rather than removed, so its pointer can still be asked.
        EXPECT_EQ(!red->Object().ActiveSelf(), c.dies);
    }
}

TEST_F(Hazards, ARedBlockDiesCrossingARedLaserBeamButNotABlueOne) {
    for (const char laser : {'Z', 'z'}) {
        SCOPED_TRACE(laser);
        Start({".....P", ".....#", "#R...#", std::string("###") + laser + "##"});
        Red* red = At<Red>(1, 2);
        // The beam stands in column 3, two cells from the start, which takes about 29 steps at
        // 0.07 cells each. 120 steps therefore take the surviving block through the blue beam more
        // than once.
        Run(120);
        EXPECT_EQ(red->Object().ActiveSelf(), laser == 'z');
    }
}

TEST_F(Hazards, TheBallStompsARedBlockFromAboveAndDiesOnItsSides) {
    Start({".P.....", ".......", ".......", ".r...#.", "#######"});
    Red* red = At<Red>(1, 3);
    // The block has crept only a fraction of a cell by the time the ball arrives, so the landing
    // is on its top face.
    ASSERT_TRUE(RunUntil([&] { return !red->Object().ActiveSelf(); }, 100));
    EXPECT_FALSE(ball->IsDead());
    EXPECT_FLOAT_EQ(ball->Velocity().y, Player::JUMP);
    // Coming down onto the bouncing ball kills it.
    AsciiLegend legend = HazardLegend();
    legend['V'] = Cell(601, {{kSpeed, 3.5}, {kDirection, kDown}});
    Start({"V..", "...", "...", "...", "P..", "###"}, legend);
    Red* falling = At<Red>(0, 0);
    // This block travels downwards and meets the ball with its lower face, which kills the ball
    // and leaves the block alive, the reverse of the stomp above.
    ASSERT_TRUE(RunUntil([&] { return ball->IsDead(); }, 200));
    EXPECT_TRUE(falling->Object().ActiveSelf());
}

TEST_F(Hazards, ARedBounceBlockFallsAndIsThrownBackAlongItsFacing) {
    AsciiLegend legend = HazardLegend();
    legend['e'] = Cell(602, {{kDelay, 0.3}, {kInterval, 1}, {kValue, 10}, {kDirection, kUp}});
    legend['n'] = Cell(602, {{kDelay, 0}, {kInterval, 0}, {kValue, 10}, {kDirection, kUp}});
    Start({"..e.n...P", ".........", ".........", ".........", "........#", "#########"}, legend);
    RedBounce* bouncer = At<RedBounce>(2, 0);
    RedBounce* faller = At<RedBounce>(4, 0);
    ASSERT_NE(bouncer, nullptr);
    // Delay 0.3: the first wait is one step, the fade half a second minus it.
    ASSERT_TRUE(RunUntil([&] { return bouncer->Velocity().y > 5.0f; }, 60));
    EXPECT_NEAR(steps, 1 + 15, 1);
    // Of the kValue of 10, 9.8 is left at the end of the step in which the block is thrown.
    EXPECT_FLOAT_EQ(bouncer->Velocity().y, 9.8f);
    EXPECT_FLOAT_EQ(bouncer->FillAlpha(), 0.0f);  // the next fade starts over
    // The block faces up, so the throw has no sideways part and it stays in its column.
    EXPECT_FLOAT_EQ(bouncer->X(), 2.0f);
    // Interval 0: it only falls, onto the floor, and stays.
    Run(100);
    EXPECT_NEAR(faller->Y(), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(faller->X(), 4.0f);
    // Starts below any speed a resting block shows, so the first reading replaces it. Over the
    // next 60 steps an upward speed would betray a throw.
    float highest = -10.0f;
    for (int i = 0; i < 60; ++i) {
        Run(1);
        highest = std::max(highest, faller->Velocity().y);
    }
    EXPECT_LE(highest, 0.01f);
}

TEST_F(Hazards, AFallingBlockWaitsForALandingThenFalls) {
    Start({".P.", "...", ".o.", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "###"});
    Drop* drop = At<Drop>(1, 2);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->Kind(), TileKind::Drop);
    EXPECT_FLOAT_EQ(drop->Alpha(), Drop::FrozenAlpha);
    ASSERT_TRUE(RunUntil([&] { return drop->IsFalling(); }, 60));
    EXPECT_FLOAT_EQ(drop->Alpha(), 1.0f);
    // The landing that releases the block still gives the ball its full bounce, although the
    // ground under it is about to go.
    EXPECT_FLOAT_EQ(ball->Velocity().y, Player::JUMP);
    // It falls straight down its column onto the floor.
    ASSERT_TRUE(RunUntil([&] { return drop->Y() < 1.1f; }, 200));
    EXPECT_FLOAT_EQ(drop->X(), 1.0f);
    // The simulator's grid has to follow the fall, or the block would still be found in the cell
    // it left.
    EXPECT_EQ(sim->Get(1, 1), drop);
}

TEST_F(Hazards, AFallingBlockStaysFrozenWhileNothingLandsOnIt) {
    Start({"...P", "...#", ".o..", "...."});
    Drop* drop = At<Drop>(1, 2);
    // The cell below is empty, so for these 2 s nothing but its frozen state holds the block up.
    // The ball bounces on a wall two columns away.
    Run(100);
    EXPECT_FALSE(drop->IsFalling());
    EXPECT_EQ(drop->Position(), (Vec2{1.0f, 1.0f}));
}

TEST_F(Hazards, SteppingBlocksStepOneCellPerLandingOrKeepGoingWhenFaster) {
    Start({".P.....", ".......", ".......", ".M...#.", "#######"});
    Move* move = At<Move>(1, 3);
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(RunUntil([&] { return move->IsJustMoving(); }, 60));
    EXPECT_TRUE(move->IsTeleporting());
    const int landed = steps;
    ASSERT_TRUE(RunUntil([&] { return move->TilePosition() != Vec2i{1, 1}; }, 40));
    // 0.16 s is eight steps; one more or less is allowed for the step in which the landing is
    // counted.
    EXPECT_NEAR(steps - landed, 8, 1);  // 0.16 s
    EXPECT_EQ(move->TilePosition(), (Vec2i{2, 1}));
    EXPECT_EQ(sim->Get(2, 1), move);
    EXPECT_EQ(sim->Get(1, 1), nullptr);
    // Two more steps show that one landing buys one cell: the block has come to rest and does not
    // set off again.
    Run(2);
    EXPECT_FALSE(move->IsJustMoving());
    EXPECT_EQ(move->TilePosition(), (Vec2i{2, 1}));
    // A faster block keeps stepping until the wall stops it.
    Start({".P.....", ".......", ".......", ".F...#.", "#######"});
    Move* fast = At<Move>(1, 3);
    ASSERT_TRUE(RunUntil([&] { return fast->IsJustMoving(); }, 60));
    ASSERT_TRUE(RunUntil([&] { return !fast->IsJustMoving(); }, 100));
    EXPECT_EQ(fast->TilePosition(), (Vec2i{4, 1}));
    // Asked again from the cell where it stopped, the search finds the wall in column 5 and
    // reports the block as stuck.
    const Move::Next next = Move::GetNextPosition(ctx, fast->TilePosition(), Vec2i::Right(), 0);
    EXPECT_TRUE(next.isStuck);
}

TEST_F(Hazards, ASteppingBlockInFrontOfAFacingPortalReappearsBeforeItsPartner) {
    Start({"P.......", "#.......", "..M.U...", "........", "......u.", "........"});
    Move* move = At<Move>(2, 2);
    ASSERT_NE(move, nullptr);
    Run(2);  // portals pair up when play starts
    const Move::Next direct = Move::GetNextPosition(ctx, {2, 3}, Vec2i::Right(), 0);
    EXPECT_FALSE(direct.isStuck);
    EXPECT_EQ(direct.position, (Vec2{3.0f, 3.0f}));
    // From column 3 the next cell to the right is the portal with its mouth to the left. Its
    // partner stands at (6, 1) with its mouth up, so the way on is the cell above it, (6, 2). The
    // query is static and takes any cell, so the block itself need not be there.
    const Move::Next through = Move::GetNextPosition(ctx, {3, 3}, Vec2i::Right(), 0);
    EXPECT_FALSE(through.isStuck);
    EXPECT_NE(through.portal, nullptr);
    EXPECT_EQ(through.position, (Vec2{6.0f, 2.0f}));
}

TEST_F(Hazards, ASteppingBlockGoesThroughLinkedBlackHolesAndAHeadToTailChainIsInfinite) {
    AsciiLegend legend = HazardLegend();
    legend['H'] = Cell(407, {{102, 0}});  // black hole
    legend['O'] = Cell(408, {{102, 0}});  // white hole of the same shape
    Start({"P.......", "#.......", "M.HO....", "........"}, legend);
    Run(2);  // holes link when play starts
    // The black hole at (2, 1) leads to the white hole at (3, 1), and keeping its direction the
    // block comes out one cell further right, at (4, 1).
    const Move::Next through = Move::GetNextPosition(ctx, {1, 1}, Vec2i::Right(), 0);
    EXPECT_FALSE(through.isStuck);
    EXPECT_FALSE(through.isInfinite);
    EXPECT_EQ(through.position, (Vec2{4.0f, 1.0f}));
    // A second black hole right after the white hole sends it back in, and again.
    Start({"P.......", "#.......", "M.HOH...", "........"}, legend);
    Run(2);
    // Now (4, 1) is a black hole that leads back to (3, 1), so no free cell is ever reached. The
    // search has to notice this and end, reporting a loop rather than a stuck block, with the
    // white hole's cell as the position.
    const Move::Next loop = Move::GetNextPosition(ctx, {1, 1}, Vec2i::Right(), 0);
    EXPECT_FALSE(loop.isStuck);
    EXPECT_TRUE(loop.isInfinite);
    EXPECT_EQ(loop.position, (Vec2{3.0f, 1.0f}));
}

TEST_F(Hazards, DaggersFlyBetweenWallsAndKillTheBall) {
    Start({".....P", ".....#", "#d..#.", "######"});
    Dagger* dagger = At<Dagger>(1, 2);
    ASSERT_NE(dagger, nullptr);
    EXPECT_TRUE(dagger->IsNonTile());
    float maxX = 0.0f;
    bool turned = false;
    for (int i = 0; i < 100; ++i) {
        Run(1);
        maxX = std::max(maxX, dagger->X());
        turned = turned || dagger->Direction() == Vec2i::Left();
    }
    // The last free cell is 3, two cells away at 0.06 a step, so the dagger gets there in about 34
    // steps and has turned well before the 100 are over.
    EXPECT_TRUE(turned);
    EXPECT_LE(maxX, 3.0f + 1e-4f);
    EXPECT_GT(maxX, 2.9f);
    Start({"....P.", "......", "#d...#", "######"});
    // The ball drops into the row that the dagger patrols and bounces in its last free column, so
    // the two are bound to meet.
    ASSERT_TRUE(RunUntil([&] { return ball->IsDead(); }, 200));
}

TEST_F(Hazards, AWallDaggerCirclesTheCornersOfAnIsolatedBlockEitherWay) {
    struct Case {
        char tile;
        float firstDx;
    };
    for (const Case c : {Case{'w', 1.0f}, Case{'W', -1.0f}}) {
        SCOPED_TRACE(c.tile);
        Start({"......P", "......#", std::string("..") + c.tile + "....", "..#....", ".......", "......."});
        WallDagger* dagger = At<WallDagger>(2, 2);
        ASSERT_NE(dagger, nullptr);
        Run(2);
        // The wall is centred on (2, 2), so its corners lie half a cell out on both axes. The list
        // starts at the top right and is the same for both daggers: the direction changes how the
        // outline is walked, not how it is stored.
        const std::vector<Vec2> corners{{2.5f, 2.5f}, {2.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 2.5f}};
        ASSERT_EQ(dagger->path.size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(dagger->path[i].x, corners[i].x, 1e-3f);
            EXPECT_NEAR(dagger->path[i].y, corners[i].y, 1e-3f);
        }
        // It starts on the wall's top face and runs off along it.
        const Vec2 start = dagger->Position();
        EXPECT_NEAR(start.y, 2.5f, 1e-3f);
        Run(5);
        // Multiplying by firstDx makes a move to the left count as positive for 'W'. Five steps at
        // 2 cells per second are 0.2 cells, still on the top face.
        EXPECT_GT((dagger->X() - start.x) * c.firstDx, 0.1f);
        EXPECT_NEAR(dagger->Y(), 2.5f, 1e-3f);
        // It keeps to the outline: never inside the block, never far from it.
        for (int i = 0; i < 200; ++i) {
            Run(1);
            const Vec2 p = dagger->Position() - Vec2{2.0f, 2.0f};
            // The larger of the two offsets is 0.5 everywhere on the outline of a unit square, at
            // the corners as well as along the faces. The 200 steps cover 8 cells, two full laps.
            const float outside = std::max(std::fabs(p.x), std::fabs(p.y));
            EXPECT_NEAR(outside, 0.5f, 1e-3f) << i;
        }
        // A restart keeps the outline and starts again from the top face.
        const std::vector<Vec2> kept = dagger->path;
        sim->Restart();
        Run(2);
        EXPECT_EQ(dagger->path, kept);
        EXPECT_NEAR(dagger->Y(), 2.5f, 1e-3f);
        EXPECT_NEAR(dagger->X(), start.x, 0.1f);
    }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A block resting on the ball sits a polygon skin above its rim; the bounce
// still finds it there and the ball is crushed.
TEST(FallingBlockCrush, ABounceUnderARestingFallingBlockKills) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    PlayContext& ctx = session.Context();
    ASSERT_TRUE(session.Ok());
    AsciiLegend legend = DefaultLegend();
    legend['o'] = {403, Vec2i::Up(), {}, ColorTable::Transparent};
    session.Load(AsciiDocument({"...", ".o.", ".P.", "###"}, legend));
    ASSERT_NE(session.Play(), nullptr);
    session.Run(1);
    Player* ball = session.Ball();
    // This lookup counts rows from the bottom, so the block drawn in the second row of four is at
    // height 2.
    BaseTile* drop = GameMap::Get(ctx, 1, 2);
    ASSERT_NE(drop, nullptr);
    for (const float gap : {0.3f, 0.012f}) {  // alive first: death is final
        ball->SetPositionForce({1.0f, 1.0f});
        // The block's centre is half a cell above its lower face, so gap is the clear space
        // between the ball's rim and that face.
        drop->SetPositionForce({1.0f, 1.0f + ball->Radius() + 0.5f + gap});
        ball->Jump(1.0f);
        // No step runs between the jump and this check, so the crush has to be decided inside Jump
        // itself: a gap of 0.3 leaves room, 0.012 does not.
        EXPECT_EQ(ball->IsDead(), gap < 0.1f) << gap;
    }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Everything the hazards of one level show in one step, compared bit for bit.
struct HazardFrame {
    // Record fills these members by position, so a new one has to be added there in the same
    // order, and in PrintTo if a failure is to show it.
    Vec2 ball, red, move, dagger, wallDagger, bouncer;
    bool ballDead = false, redActive = false, blinkShown = false;
    RedBlue::State redBlue = RedBlue::State::Transparent;
    bool operator==(const HazardFrame&) const = default;
};

// GoogleTest finds this by its name and namespace and uses it to print the two frames of a failed
// comparison.
void PrintTo(const HazardFrame& f, std::ostream* os) {
    const auto v = [os](const char* name, Vec2 p) { *os << name << " (" << p.x << ", " << p.y << ") "; };
    v("ball", f.ball);
    v("red", f.red);
    v("move", f.move);
    v("dagger", f.dagger);
    v("wallDagger", f.wallDagger);
    v("bouncer", f.bouncer);
    *os << "dead " << f.ballDead << " red " << f.redActive << " blink " << f.blinkShown << " redBlue "
        << static_cast<int>(f.redBlue);
}

class HazardReplay : public Hazards {
protected:
    // Hides the base class's Start, hence the qualified call. Record looks the hazards up by the
    // cells drawn here, so moving one in the drawing means changing its lookup too.
    void Start() {
        AsciiLegend legend = HazardLegend();
        legend['b'] = Cell(305, {{kDelay, 0.1}, {kVisible, 0.33}, {kInvisible, 0.21}, {kColor, 0}});
        legend['e'] = Cell(602, {{kDelay, 0.3}, {kInterval, 0.7}, {kValue, 8}, {kDirection, kUp}});
        Hazards::Start({".P.............",  //
                        "...............",  //
                        ".M..........e..",  //
                        "..........b....",  //
                        "#R....#d.x..#w.",  //
                        "###############"},
                       legend);
    }
    // Runs n steps and keeps the state after each. The tiles are looked up by their drawn cells,
    // so it is called when the level has just started or restarted.
    std::vector<HazardFrame> Record(int n) {
        Red* red = At<Red>(1, 4);
        Move* move = At<Move>(1, 2);
        Dagger* dagger = At<Dagger>(7, 4);
        WallDagger* wallDagger = At<WallDagger>(13, 4);
        RedBounce* bouncer = At<RedBounce>(12, 2);
        Blink* blink = At<Blink>(10, 3);
        RedBlue* redBlue = At<RedBlue>(9, 4);
        EXPECT_TRUE(red && move && dagger && wallDagger && bouncer && blink && redBlue);
        std::vector<HazardFrame> frames;
        // A fatal assertion cannot be used in a function that returns a value, so a missing tile
        // gives an empty list, which the caller's size check turns into the end of the test.
        if (!(red && move && dagger && wallDagger && bouncer && blink && redBlue)) return frames;
        for (int i = 0; i < n; ++i) {
            Run(1);
            frames.push_back({ball->Position(), red->Position(), move->Position(), dagger->Position(),
                              wallDagger->Position(), bouncer->Position(), ball->IsDead(),
                              red->Object().ActiveSelf(), blink->IsEnabled(), redBlue->CurrentState()});
        }
        return frames;
    }
};

// A level plays the same after the ball died and the level restarted by
// itself, and the same again when loaded afresh: every hazard starts over.
TEST_F(HazardReplay, ALevelPlaysTheSameAfterADeathAndOnASecondLoad) {
    Start();
    const std::vector<HazardFrame> first = Record(150);
    ASSERT_EQ(first.size(), 150u);
    // A death during the first play would bring a restart into the recording. The checks after it
    // make sure the hazards really acted, so that the comparison is not one of idle tiles.
    ASSERT_FALSE(first.back().ballDead);
    EXPECT_FALSE(first.back().redActive);               // stomped by the ball
    EXPECT_NE(first.back().move, first.front().move);   // stepped once
    EXPECT_EQ(first.back().redBlue, RedBlue::State::Blue);  // set off by the dagger
    // The restart happens in a frame and the play starts in that iteration's
    // step, so the restarted play is one iteration ahead of a loaded one.
    ball->Die();
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 20));
    const std::vector<HazardFrame> second = Record(149);
    ASSERT_EQ(second.size(), first.size() - 1);
    // second[0] is held against first[1] and second[148] against first[149]. It stops at the first
    // difference, since later steps would mostly repeat it.
    for (size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], first[i + 1]) << "restart, step " << i;
    Start();
    const std::vector<HazardFrame> third = Record(150);
    ASSERT_EQ(third.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(third[i], first[i]) << "reload, step " << i;
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A falling block that fell with the ball on it is frozen back in its cell
// after the restart and falls again under the next landing, step for step.
TEST_F(Hazards, AFallingBlockFallsAgainAfterARestart) {
    Start({".P.", "...", ".o.", "...", "...", "...", "###"});
    Drop* drop = At<Drop>(1, 2);
    ASSERT_NE(drop, nullptr);
    // The five numbers of a step sit in one array, so a single comparison covers the ball's path,
    // the block's path and its fading in.
    const auto record = [&](int n) {
        std::vector<std::array<float, 5>> frames;
        for (int i = 0; i < n; ++i) {
            Run(1);
            frames.push_back({ball->X(), ball->Y(), drop->X(), drop->Y(), drop->Alpha()});
        }
        return frames;
    };
    const auto first = record(80);
    ASSERT_TRUE(drop->IsFalling());
    EXPECT_LT(drop->Y(), 3.0f);
    ball->Die();
    ASSERT_TRUE(RunUntil([&] { return !ball->IsDead(); }, 20));
    // Checked before the next recording runs: the same block object must be frozen again, not
    // merely be back in its place.
    EXPECT_FALSE(drop->IsFalling());
    EXPECT_FLOAT_EQ(drop->Alpha(), Drop::FrozenAlpha);
    const auto second = record(79);  // the restarted play is one iteration ahead
    for (size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], first[i + 1]) << i;
}

}  // namespace
}  // namespace qv::test
