/*
 * Builds small text maps of switches and the tiles they control, plays them step by step and
 * checks the state of the tiles in between. SwitchLegend gives the extra characters their tile ids
 * and settings, Start loads a map with it and runs the first step, and At then finds a tile by its
 * cell. Start has to come first in a test, because the ball and the tiles exist only after it.
 * Text rows run from top to bottom while y counts from the bottom, so y = 0 is the last row. gtest
 * makes a new fixture for each test, so no session is shared.
 */
#include <gtest/gtest.h>

#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/sprite/sprite_renderer.h"
#include "play/ascii_map.h"
#include "play/play_session.h"
#include "tiles/electric_white.h"
#include "tiles/elevator.h"
#include "tiles/power.h"
#include "tiles/spark.h"
#include "tiles/transparent.h"
#include "tiles/transparent_star_switch.h"
#include "tiles/transparent_switch.h"

namespace qv::test {
namespace {

constexpr uint8_t kToggle = 29, kColor = 103, kSpeed = 26, kDirection = 27;
constexpr double kRight = 2, kLeft = 6;

// Extends the default legend instead of replacing it, since the maps also use characters that are
// not set here, such as P and #.
AsciiLegend SwitchLegend() {
    AsciiLegend l = DefaultLegend();
    l['S'] = {404, Vec2i::Up(), {{kToggle, 1}}, ColorTable::Transparent};   // power, on
    l['s'] = {404, Vec2i::Up(), {{kToggle, 0}}, ColorTable::Transparent};   // power, off
    l['k'] = {303, Vec2i::Up(), {}, ColorTable::Transparent};               // spark
    l['E'] = {510, Vec2i::Up(), {{kDirection, kRight}}, ColorTable::Transparent};
    l['g'] = {416, Vec2i::Up(), {{kColor, 0}}, ColorTable::Transparent};    // green block
    l['o'] = {416, Vec2i::Up(), {{kColor, 1}}, ColorTable::Transparent};    // orange block
    l['G'] = {415, Vec2i::Up(), {{kToggle, 1}, {kColor, 0}}, ColorTable::Transparent};
    l['L'] = {409, Vec2i::Up(), {{kSpeed, 3}, {kDirection, kRight}}, ColorTable::Transparent};
    // Differs from L in speed alone, which is what keeps it out of the L elevators' train.
    l['F'] = {409, Vec2i::Up(), {{kSpeed, 5}, {kDirection, kRight}}, ColorTable::Transparent};
    l['l'] = {409, Vec2i::Up(), {{kSpeed, 3}, {kDirection, kLeft}}, ColorTable::Transparent};
    l['$'] = {304, Vec2i::Up(), {}, ColorTable::Transparent};               // star switch
    return l;
}

class Switches : public ::testing::Test {
protected:
    // Returns void because gtest's ASSERT macros can only be used in such functions.
    void Start(const std::vector<std::string>& rows) {
        ASSERT_TRUE(session.Ok()) << session.Error();
        session.Load(AsciiDocument(rows, SwitchLegend()));
        sim = session.Play();
        ASSERT_NE(sim, nullptr);
        ball = session.Ball();
        session.Run(1);  // play starts: every switch tells its group
    }
    template <typename T>
    T* At(int x, int y) {
        // A tile of another type gives null, and the tests use the result directly, so the
        // coordinates must match the map text.
        return dynamic_cast<T*>(GameMap::Get(ctx, x, y));
    }
    void Run(int n) { session.Run(n); }

    PlaySession session{QUORVEL_ASSETS_DIR};

    // Must stay below session: members are initialised in the order they are declared, and this
    // reference is taken from it.
    PlayContext& ctx = session.Context();
    GameMapSimulator* sim = nullptr;
    Player* ball = nullptr;
};

TEST_F(Switches, SparksWithoutAPowerSwitchStayDeadly) {
    Start({"...", ".P.", "...", ".k.", "###"});
    EXPECT_TRUE(At<Spark>(1, 1)->IsOn());
    // The loop ends at the ball's death, so 60 steps are a limit for the fall onto the spark and
    // not its exact length.
    for (int i = 0; i < 60 && !ball->IsDead(); ++i) Run(1);
    EXPECT_TRUE(ball->IsDead());
}

TEST_F(Switches, PowerOffAtStartDisarmsSparksAndSlidesBlocksBack) {
    // The ball starts in column 8, away from both the spark in column 2 and the block in column 6,
    // so only the switch acts on them.
    Start({"..........", "..........", "........P.", "s.k...E...", "##########"});
    Spark* spark = At<Spark>(2, 1);
    EXPECT_FALSE(spark->IsOn());
    EXPECT_FLOAT_EQ(FindSpriteByRole(spark->Object(), "iconSprite")->GetColor().a, Spark::OffAlpha);
    EXPECT_EQ(FindSpriteByRole(spark->Object(), "iconSprite")->SpriteName(), "SparkOff");
    // The sliding block runs one cell back against its direction at 3 cells
    // per second, slowing over the last 0.2 cell, and ends exactly there.
    ElectricWhite* slider = At<ElectricWhite>(6, 1);
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        xs.push_back(slider->X());
    }
    // 0.06 is 3 cells per second times a step of 0.02 seconds: the first step recorded here takes
    // the block from 6 to 5.94, the second to 5.88.
    EXPECT_NEAR(6.0f - xs[0], 0.06f, 1e-5f);
    EXPECT_NEAR(xs[0] - xs[1], 0.06f, 1e-5f);
    EXPECT_EQ(xs.back(), 5.0f);
    const float lastSteps = xs[xs.size() - 30] - xs[xs.size() - 29];
    EXPECT_LT(lastSteps, 0.06f);
}

TEST_F(Switches, EveryBounceOnThePowerSwitchTogglesItsGroup) {
    Start({"...", ".P.", "...", ".S.", "...", "k.."});
    Power* power = At<Power>(1, 2);
    Spark* spark = At<Spark>(0, 0);
    ASSERT_TRUE(power->IsOn());
    ASSERT_TRUE(spark->IsOn());
    std::vector<bool> states;
    std::vector<std::string> icons;
    bool wasUp = false;
    for (int i = 0; i < 400 && states.size() < 2; ++i) {
        Run(1);
        const bool up = ball->Velocity().y > 0.0f;
        // A bounce is the step in which the velocity first points up. The spark and the icon are
        // read in that same step, so the toggle must not lag behind the bounce.
        if (up && !wasUp) {
            states.push_back(spark->IsOn());
            icons.push_back(FindSpriteByRole(power->Object(), "iconSprite")->SpriteName());
        }
        wasUp = up;
    }
    // The switch starts on, so the first bounce turns the group off and the second turns it on
    // again.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(icons, (std::vector<std::string>{"PowerOff", "PowerOn"}));
}

TEST_F(Switches, TransparentBlocksOfAColourWithoutASwitchStayIntangible) {
    Start({"...", ".P.", "...", ".o.", "...", "..."});
    Transparent* block = At<Transparent>(1, 2);
    EXPECT_FALSE(block->IsOn());
    EXPECT_FLOAT_EQ(FindSpriteByRole(block->Object(), "fill")->GetColor().a, Transparent::OffAlpha);
    for (int i = 0; i < 80 && !ball->IsDead(); ++i) Run(1);
    EXPECT_TRUE(ball->IsDead());  // fell straight through and out of the map
}

TEST_F(Switches, TransparentSwitchesOfAColourToggleTogetherTwoStepsLater) {
    // Both switches and the block share colour 0, but the ball only falls on the switch in column
    // 1; the one in column 4 can change only through the colour.
    Start({"......", ".P....", "......", ".G..G.", "...g..", "######"});
    TransparentSwitch* hit = At<TransparentSwitch>(1, 2);
    TransparentSwitch* other = At<TransparentSwitch>(4, 2);
    Transparent* block = At<Transparent>(3, 1);
    ASSERT_TRUE(hit->IsOn() && other->IsOn() && block->IsOn());
    // Step until the ball's first bounce on the switch arms the countdown.
    int armedAt = -1;
    for (int i = 0; i < 200 && armedAt < 0; ++i) {
        Run(1);
        if (hit->stateChangeNextFrame > 0) armedAt = i;
    }
    ASSERT_GE(armedAt, 0);
    EXPECT_TRUE(block->IsOn());
    // If the bounce arms the countdown in step n, the block is still on after step n + 1 and goes
    // off in step n + 2, together with both switches.
    Run(1);
    EXPECT_TRUE(block->IsOn());
    Run(1);
    EXPECT_FALSE(block->IsOn());
    EXPECT_FALSE(hit->IsOn());
    EXPECT_FALSE(other->IsOn());
    // The look is checked on the switch that was not hit, which shows that icon and height follow
    // the colour's state and not the contact.
    EXPECT_EQ(other->IconName(), "SwitchGreenOff");
    EXPECT_EQ(FindSpriteByRoleInChildren(other->Object(), "iconSprite")->Object().LocalPosition().y, -0.17f);
}

TEST_F(Switches, ElevatorsInALineRunAsOneTrainLedByTheRearmost) {
    // The elevators move right, so the rearmost of the three L tiles is the one with the lowest x,
    // at 3.
    Start({"...............", "...............", "...LLLF........", "..............#", "###############"});
    Elevator* rear = At<Elevator>(3, 2);
    EXPECT_TRUE(rear->IsLeader());
    EXPECT_EQ(rear->Group().size(), 3u);
    EXPECT_FALSE(At<Elevator>(4, 2)->IsLeader());
    EXPECT_FALSE(At<Elevator>(5, 2)->IsLeader());
    EXPECT_TRUE(At<Elevator>(6, 2)->IsLeader());  // another speed: on its own
    Elevator* middle = At<Elevator>(4, 2);
    Run(10);
    // The gap of one cell has to survive the ride; elevators moving each for themselves could
    // drift apart.
    EXPECT_NEAR(middle->X() - rear->X(), 1.0f, 1e-4f);
    EXPECT_GT(rear->X(), 3.0f);
}

TEST_F(Switches, ElevatorsTurnBackAtWallsWithoutEnteringThemAndStopWithoutPower) {
    Start({"#.....l#", "........", "........", "S.......", "........"});
    Elevator* e = At<Elevator>(6, 4);
    float minX = 10.0f;
    bool reversed = false;
    for (int i = 0; i < 200; ++i) {
        Run(1);
        // The lowest x of all steps is kept, since a short dip into the wall would no longer show
        // in the final position.
        minX = std::min(minX, e->X());
        if (e->Direction() == Vec2i::Right()) reversed = true;
    }
    EXPECT_TRUE(reversed);
    EXPECT_GE(minX, 1.0f - 1e-4f);  // the wall's face at 0.5, the elevator's half width 0.5
    // The elevator is switched directly, without a ball on the S tile. Off means no movement at
    // all, so the positions are compared exactly.
    e->TurnOff();
    const float x = e->X();
    Run(20);
    EXPECT_EQ(e->X(), x);
    e->TurnOn();
    Run(5);
    EXPECT_NE(e->X(), x);
}

TEST_F(Switches, StarSwitchesHoldOneStepAfterContactAndLightTogether) {
    // The ball bounces far from both switches; a beam crosses one for one step.
    Start({"......", "P...$.", "#....$"});
    auto* beam = At<TransparentStarSwitch>(4, 1);
    auto* other = At<TransparentStarSwitch>(5, 0);
    // Reported once and before the first Run, so that the first step sees the contact and the
    // later ones see none.
    beam->OnTriggerStayRaycast();
    std::vector<bool> triggered;
    std::vector<std::string_view> otherIcon;
    for (int i = 0; i < 4; ++i) {
        Run(1);
        triggered.push_back(beam->IsTriggered());
        otherIcon.push_back(other->SpriteName());
    }
    EXPECT_EQ(triggered, (std::vector<bool>{true, false, false, false}));
    // Nothing touches this switch, so its icon can light only through the other one. It must be
    // lit after the first step and dark after the third; the step between is left open.
    EXPECT_EQ(otherIcon[0], "StarSwitchOn");
    EXPECT_EQ(otherIcon[2], "StarSwitchOff");
}

}  // namespace
}  // namespace qv::test
