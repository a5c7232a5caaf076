#include <gtest/gtest.h>

#include "ball/ability.h"
#include "ball/player_controller.h"
#include "ball/tests/ball_fixture.h"

namespace qv::test {
namespace {

class BallControl : public BallFixture {
protected:
    // A ball falling freely (no block in reach for the whole test) with
    // play started.
    Player* FallingBall() {
        Player* ball = PlaceBall(12, 13);
        if (Start() == nullptr) return nullptr;
        return ball;
    }
};

TEST_F(BallControl, QuickPressesOnOneHalfSpendTheFirstAbilityInOrder) {
    struct Case {
        std::vector<int> presses;  // iterations of right-arrow presses, each held 2 iterations
        bool dashSpent;
        bool doubleJumpSpent;
    };
    const Case cases[] = {
        {{0, 12}, true, false},           // 0.24 s apart: a double tap, dash first
        {{0, 18}, false, false},          // 0.36 s apart: two plain presses
        {{0, 8, 16}, true, false},        // the third quick press is a plain press
        {{0, 8, 16, 24}, true, true},     // ... and starts a new pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.size() * 100 + static_cast<size_t>(c.presses[1]));
        GameMap::Clear(ctx);
        Player* ball = FallingBall();
        ASSERT_NE(ball, nullptr);
        ball->AddAbility(Ability::Dash | Ability::DoubleJump);
        for (int at : c.presses) Tap(ControlKey::Right, at);
        Steps(c.presses.back() + 4);
        EXPECT_EQ(!ball->HasAbility(Ability::Dash), c.dashSpent);
        EXPECT_EQ(!ball->HasAbility(Ability::DoubleJump), c.doubleJumpSpent);
        if (c.dashSpent && !c.doubleJumpSpent) {
            EXPECT_EQ(ball->State().DashDirection, 1);
            EXPECT_EQ(ball->Velocity().x, Player::DASH);
        }
        Steps(20);  // well past the double-tap window before the next level
    }
}

TEST_F(BallControl, ControlLockIgnoresEveryCommand) {
    Player* ball = FallingBall();
    ASSERT_NE(ball, nullptr);
    ball->AddAbility(Ability::ControlLock | Ability::Dash);
    Tap(ControlKey::Right, 0);
    input.Press(Next() + 6, ControlKey::Right);
    Steps(20);
    EXPECT_EQ(ball->Velocity().x, 0.0f);
    EXPECT_EQ(ball->MovingDirection(), 0);
    EXPECT_TRUE(ball->HasAbility(Ability::Dash));
}

TEST_F(BallControl, TheLaterPressSteersAndReleasingItHandsBackToTheEarlierOne) {
    Player* ball = FallingBall();
    ASSERT_NE(ball, nullptr);
    input.Press(Next(), ControlKey::Left);
    input.Press(Next() + 10, ControlKey::Right);
    input.Release(Next() + 30, ControlKey::Right);
    std::vector<float> vx;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        vx.push_back(ball->Velocity().x);
    }
    EXPECT_EQ(vx[9], -4.0f);   // left held
    EXPECT_EQ(vx[29], 4.0f);   // right pressed later: it steers
    // Right released: one step of "Up" (braking), then left steers again.
    size_t up = 30;
    while (up < vx.size() && vx[up] == 4.0f) ++up;
    ASSERT_LT(up + 1, vx.size());
    EXPECT_NEAR(4.0f - vx[up], 7.2f * 0.02f, 1e-5f);
    EXPECT_NEAR(vx[up] - vx[up + 1], 26.4f * 0.02f, 1e-5f);
    EXPECT_EQ(ball->MovingDirection(), -1);
}

TEST_F(BallControl, TouchesSteerByTheHalfOfTheViewTheyAreOn) {
    struct Case {
        float x;
        int direction;
    };
    // The view of a 25-wide map has its middle at 12.5; the middle is right.
    for (const Case c : {Case{12.5f, 1}, Case{12.49f, -1}, Case{20.0f, 1}, Case{0.0f, -1}}) {
        SCOPED_TRACE(c.x);
        GameMap::Clear(ctx);
        Player* ball = FallingBall();
        ASSERT_NE(ball, nullptr);
        input.TouchDown(Next(), 1, c.x);
        input.TouchUp(Next() + 8, 1);
        Steps(6);
        EXPECT_EQ(ball->MovingDirection(), c.direction);
        EXPECT_EQ(ball->Velocity().x > 0.0f ? 1 : -1, c.direction);
        Steps(4);
        EXPECT_EQ(ball->MovingDirection(), 0);
    }
}

TEST_F(BallControl, PressRecordsConsumedOncePerStep) {
    // The press records alone, without a ball: a press that a held report
    // overwrites before any step is consumed as held only. The controller
    // reads the clock of its session's engine.
    PlayerController& controller = engine.GetScene().CreateObject("Controller").AddComponent<PlayerController>();
    controller.DownStart(1, 1);
    EXPECT_EQ(controller.GetLastTouchIndex(), 1);
    controller.Down(1, 1);
    EXPECT_EQ(controller.Touches()[1].state, PlayerController::TouchState::Downed);
    // Equal press times: the lower entry wins.
    controller.DownStart(0, -1);
    EXPECT_EQ(controller.GetLastTouchIndex(), 0);
    controller.Up(0, -1);
    controller.DrainInput();
    EXPECT_EQ(controller.Touches()[0].state, PlayerController::TouchState::Upped);
    EXPECT_EQ(controller.GetLastTouchIndex(), 1);
    controller.Clear();  // a held half becomes a fresh press
    EXPECT_EQ(controller.Touches()[1].state, PlayerController::TouchState::DownStart);
    EXPECT_EQ(controller.Touches()[0].state, PlayerController::TouchState::None);
}

}  // namespace
}  // namespace qv::test
