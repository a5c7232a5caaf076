// The play shell's behaviour: the start overlay holds the simulator back
// until a tap, a click or an arrow key; touches steer by the halves of the
// game view; completion shows the banner; a death restarts by itself.
#include "ball/control_input.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "game/tests/game_fixture.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

constexpr const char* kFloor = R"(
legend # 101
legend P 1
legend * 11
map
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.....................*...
............P............
#########################
)";

class PlayShellTest : public ShellFixture {
protected:
    GameMapSimulator& Sim() { return shell->Session().Map().Simulator(); }
    Player& Ball() { return *shell->Session().Ball(); }
    // Frames until play has started (the overlay must be gone).
    void RunUntilPlaying() {
        for (int i = 0; i < 10 && !Sim().IsPlaying(); ++i) Frames(1);
        ASSERT_TRUE(Sim().IsPlaying());
    }
};

TEST_F(PlayShellTest, StartOverlayHoldsPlayUntilATapAClickOrAnArrowKey) {
    struct Case {
        const char* name;
        std::function<void(InputState&)> feed;
        bool dismisses;
    };
    const Case cases[] = {
        {"right arrow", [](InputState& in) { in.KeyDown(Key::Right); }, true},
        {"left arrow", [](InputState& in) { in.KeyDown(Key::Left); }, true},
        {"click", [](InputState& in) { in.MouseButtonDown(MouseButton::Left, {100.0f, 100.0f}); }, true},
        {"tap", [](InputState& in) { in.FingerDown(7, {1200.0f, 650.0f}); }, true},
        {"space", [](InputState& in) { in.KeyDown(Key::Space); }, false},
        {"up arrow", [](InputState& in) { in.KeyDown(Key::Up); }, false},
        {"right click", [](InputState& in) { in.MouseButtonDown(MouseButton::Right, {100.0f, 100.0f}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input = InputState();
        ASSERT_TRUE(shell->Load(DocumentOf(kFloor)));
        Frames(20);
        EXPECT_TRUE(shell->OverlayVisible());
        EXPECT_FALSE(Sim().IsPlaying()) << "the simulator waits behind the overlay";
        input.NewFrame();
        c.feed(input);
        shell->Frame(0.02);
        EXPECT_EQ(shell->OverlayVisible(), !c.dismisses);
        Frames(3);
        EXPECT_EQ(Sim().IsPlaying(), c.dismisses);
    }
}

TEST_F(PlayShellTest, TouchesSteerByTheHalvesOfTheGameView) {
    ASSERT_TRUE(shell->Load(DocumentOf(kFloor)));
    shell->DismissOverlay();
    RunUntilPlaying();
    IControlInputSource* source = shell->Session().Context().Input();
    ASSERT_NE(source, nullptr);
    // A 25-wide field on 16:9 below the heads-up band: the view is centred
    // on x = 12, CellPixels pixels a cell.
    EXPECT_NEAR(source->MiddleWorldX(), 12.0f, 1e-3f);
    EXPECT_NEAR(source->WorldX(640.0f), 12.0f, 1e-3f);
    EXPECT_NEAR(source->WorldX(0.0f), 12.0f - 640.0f / CellPixels, 1e-3f);

    struct Case {
        float screenX;
        float sign;  // of the ball's speed after holding there
    };
    // The exact middle counts as right.
    const Case cases[] = {{640.0f, 1.0f}, {1100.0f, 1.0f}, {639.0f, -1.0f}, {20.0f, -1.0f}};
    int64_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenX);
        input.NewFrame();
        input.FingerDown(id, {c.screenX, 300.0f});
        shell->Frame(0.02);
        Frames(15);
        EXPECT_GT(Ball().Velocity().x * c.sign, 1.0f);
        input.NewFrame();
        input.FingerUp(id, {c.screenX, 300.0f});
        shell->Frame(0.02);
        Frames(40);
        ++id;
    }
}

TEST_F(PlayShellTest, CompletionShowsTheTimeAndEnterPlaysAgain) {
    ASSERT_TRUE(shell->Load(DocumentOf(kFloor)));
    input.NewFrame();
    input.KeyDown(Key::Right);
    shell->Frame(0.02);
    for (int i = 0; i < 400 && !shell->IsComplete(); ++i) Frames(1);
    ASSERT_TRUE(shell->IsComplete());
    EXPECT_GT(shell->CompleteTime(), 0.5);
    EXPECT_DOUBLE_EQ(shell->CompleteTime(), Sim().PlayTime()) << "the time stands still once complete";
    Frames(10);
    EXPECT_DOUBLE_EQ(shell->CompleteTime(), Sim().PlayTime());

    input.NewFrame();
    input.KeyUp(Key::Right);
    input.KeyDown(Key::Enter);
    shell->Frame(0.02);
    EXPECT_FALSE(shell->IsComplete());
    EXPECT_TRUE(shell->OverlayVisible()) << "a replay starts behind the overlay again";
    Frames(5);
    EXPECT_FALSE(Sim().IsPlaying());
    EXPECT_NEAR(Ball().Position().x, 12.0f, 1e-3f);
}

TEST_F(PlayShellTest, DeathRestartsByItselfWithoutTheOverlay) {
    constexpr const char* kSpikes = R"(
legend # 101
legend ^ 201 up
legend P 1
legend * 11
map
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
...P................*....
###^^^^^^^^^^^^^^^^^^^^##
)";
    ASSERT_TRUE(shell->Load(DocumentOf(kSpikes)));
    shell->DismissOverlay();
    RunUntilPlaying();
    for (int i = 0; i < 100 && shell->Deaths() == 0; ++i) Frames(1);
    ASSERT_EQ(shell->Deaths(), 1);
    // 0.1 s later the level is back at its start and playing.
    Frames(10);
    EXPECT_FALSE(shell->OverlayVisible());
    EXPECT_TRUE(Sim().IsPlaying());
    EXPECT_FALSE(Ball().IsDead());
}

TEST_F(PlayShellTest, CameraFollowsTheBallAcrossAWideMap) {
    std::string wide = "legend # 101\nlegend P 1\nmap\n";
    for (int row = 0; row < 13; ++row) wide += std::string(45, '.') + "\n";
    wide += std::string(40, '.') + "P...." + "\n" + std::string(45, '#') + "\n";
    ASSERT_TRUE(shell->Load(DocumentOf(wide)));
    Frames(2);
    // At the right end: held so that the field's last column meets the
    // screen's right edge.
    const float half = 7.5f * 1280.0f / 720.0f;
    EXPECT_NEAR(shell->MainView().Position().x, 44.5f - half, 1e-3f);
    EXPECT_NEAR(shell->MainView().Position().y, 7.0f, 1e-3f);
    // And the split of the screen follows the view.
    EXPECT_NEAR(shell->Session().Context().Input()->MiddleWorldX(), 44.5f - half, 1e-3f);
}

}  // namespace
}  // namespace qv::test
