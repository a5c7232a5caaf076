#include <gtest/gtest.h>

#include "ball/input_state_control_source.h"
#include "ball/player_controller.h"
#include "ball/tests/ball_fixture.h"

namespace qv::test {
namespace {

// The desktop feed: the engine's frame input state seen through the window's
// camera mapping (here 100 pixels per cell, middle at cell 12.5).
TEST(InputStateSource, TouchesAndArrowEdgesOfTheFrame) {
    InputState state;
    InputStateControlSource source(state, [](float px) { return px / 100.0f; }, [] { return 12.5f; });
    state.NewFrame();
    state.FingerDown(7, {1250.0f, 300.0f});
    state.KeyDown(Key::Left);
    const ControlInput& first = source.Current();
    ASSERT_EQ(first.touches.size(), 1u);
    EXPECT_EQ(first.touches[0].phase, ControlPhase::Began);
    EXPECT_EQ(source.WorldX(first.touches[0].screenX), source.MiddleWorldX());
    EXPECT_TRUE(first.leftPressed);
    EXPECT_FALSE(first.rightPressed);

    state.NewFrame();
    state.FingerUp(7, {1250.0f, 300.0f});
    state.KeyUp(Key::Left);
    const ControlInput& second = source.Current();
    ASSERT_EQ(second.touches.size(), 1u);
    EXPECT_EQ(second.touches[0].phase, ControlPhase::Ended);
    EXPECT_FALSE(second.leftPressed);
    EXPECT_TRUE(second.leftReleased);
}

// A and D steer like the arrows; holding an arrow and its letter together
// reads as one press and one release.
TEST(InputStateSource, LettersSteerAndAKeyPairActsAsOneKey) {
    InputState state;
    InputStateControlSource source(state, {}, {});
    state.NewFrame();
    state.KeyDown(Key::D);
    EXPECT_TRUE(source.Current().rightPressed);
    state.NewFrame();
    state.KeyDown(Key::Right);
    EXPECT_FALSE(source.Current().rightPressed);  // already held through D
    state.NewFrame();
    state.KeyUp(Key::D);
    EXPECT_FALSE(source.Current().rightReleased);  // Right still held
    state.NewFrame();
    state.KeyUp(Key::Right);
    EXPECT_TRUE(source.Current().rightReleased);
    state.NewFrame();
    state.KeyDown(Key::A);
    state.KeyDown(Key::Left);
    const ControlInput& both = source.Current();
    EXPECT_TRUE(both.leftPressed);
    EXPECT_FALSE(both.leftReleased);
}

// A finger that goes down on the interface is not the ball's for its whole
// life; the others are.
TEST(InputStateSource, TouchesTheInterfaceClaimsAreLeftOut) {
    InputState state;
    InputStateControlSource source(state, {}, {});
    source.SetClaimed([](Vec2 screen) { return screen.y < 100.0f; });
    state.NewFrame();
    state.FingerDown(1, {50.0f, 50.0f});
    state.FingerDown(2, {50.0f, 500.0f});
    ASSERT_EQ(source.Current().touches.size(), 1u);
    state.NewFrame();
    state.FingerMove(1, {50.0f, 600.0f});  // slides off the button: still not the ball's
    ASSERT_EQ(source.Current().touches.size(), 1u);
    state.NewFrame();
    state.FingerUp(1, {50.0f, 600.0f});
    state.FingerUp(2, {50.0f, 500.0f});
    const ControlInput& up = source.Current();
    ASSERT_EQ(up.touches.size(), 1u);
    EXPECT_EQ(up.touches[0].phase, ControlPhase::Ended);
    state.NewFrame();
    state.FingerDown(1, {50.0f, 600.0f});  // the same id again, now on the field
    EXPECT_EQ(source.Current().touches.size(), 1u);
}

class InputSourceBall : public BallFixture {};

TEST_F(InputSourceBall, ATouchOnTheMiddleOfTheWindowSteersRight) {
    InputState state;
    InputStateControlSource source(state, [](float px) { return px / 100.0f; }, [] { return 12.5f; });
    ctx.SetInput(&source);
    Player* ball = PlaceBall(12, 13);
    ASSERT_NE(Start(), nullptr);
    state.NewFrame();
    state.FingerDown(1, {1250.0f, 10.0f});
    Steps(1);
    for (int i = 0; i < 4; ++i) {
        state.NewFrame();
        Steps(1);
    }
    EXPECT_EQ(ball->MovingDirection(), 1);
    EXPECT_GT(ball->Velocity().x, 0.0f);
}

}  // namespace
}  // namespace qv::test
