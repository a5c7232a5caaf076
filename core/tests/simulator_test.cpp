#include <gtest/gtest.h>

#include "core/tests/core_fixture.h"
#include "engine/log/log.h"
#include "engine/task/waits.h"

namespace qv::test {
namespace {

class Simulator : public CoreFixture {};

TEST_F(Simulator, StepWalksTilesThenHandlersInFixedOrder) {
    Place(101, 2, 0);
    Place(101, 1, 0);
    Place(101, 1, 3);
    GameMapSimulator* sim = GameMap::Play(ctx);
    ASSERT_NE(sim, nullptr);
    EXPECT_FALSE(sim->IsPlaying());
    Steps(1);  // the play start resumes at the end of the first step
    EXPECT_TRUE(sim->IsPlaying());
    BaseTile* extra = Place(150, 5, 5);
    map->TileArr()[5][5] = nullptr;  // an extra object, not part of the grid
    sim->RegisterUpdateHandler(extra);
    journal.clear();
    Steps(1);
    // Column order (x outer, y inner); every fixed call before any late call;
    // the registered handler after the grid tiles, and no frame call for it.
    EXPECT_EQ(journal, (Journal{"Probe@1:frame", "Probe@1:frame", "Probe@2:frame", "Probe@1:fixed", "Probe@1:fixed",
                                "Probe@2:fixed", "Probe@5:fixed", "Probe@1:late", "Probe@1:late", "Probe@2:late",
                                "Probe@5:late"}));
    // Every reset releases the registered handlers.
    sim->Reset();
    EXPECT_FALSE(extra->Object().ActiveSelf());
}

TEST_F(Simulator, PlayResetsThenStartsAfterTheFirstStep) {
    Place(101, 0, 0);
    GameMapSimulator* sim = GameMap::Play(ctx);
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(journal, (Journal{"Probe@0:reset"}));
    journal.clear();
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Probe@0:start"}));
}

TEST_F(Simulator, MapWithoutTilesDoesNotStart) { EXPECT_EQ(GameMap::Play(ctx), nullptr); }

TEST_F(Simulator, SecondPlayWhileWaitingForReadyStartsOnce) {
    Place(101, 0, 0);
    bool ready = false;
    map->Simulator().WaitingForReady = [&] { return !ready; };
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(3);
    sim->Play();
    Steps(3);
    EXPECT_FALSE(sim->IsPlaying());
    ready = true;
    journal.clear();
    Steps(2);
    ProbeTile::recordSteps = false;
    EXPECT_TRUE(sim->IsPlaying());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Probe@0:start"), 1);
}

TEST_F(Simulator, StarCollectedInTheFirstStepCompletesWithOneStepOfTime) {
    BaseTile* star = Place(11, 3, 3);
    Place(101, 0, 0);
    double reported = -1;
    int calls = 0;
    map->Simulator().OnComplete = [&](double t) {
        reported = t;
        ++calls;
    };
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(1);  // play starts
    star->Object().SetActive(false);
    Steps(1);
    EXPECT_TRUE(sim->IsComplete());
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(reported, 0.02, 1e-9);
    Steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(sim->PlayTime(), 0.02, 1e-9);  // frozen once complete
}

TEST_F(Simulator, LevelWithoutStarsNeverCompletes) {
    Place(101, 0, 0);
    int calls = 0;
    map->Simulator().OnComplete = [&](double) { ++calls; };
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(200);
    EXPECT_FALSE(sim->IsComplete());
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(sim->PlayTime(), 199 * 0.02, 1e-9);
}

TEST_F(Simulator, DeathRestartsAfterTenthOfASecondOfFrameTimeAndWaitsWhilePaused) {
    auto* ball = dynamic_cast<TestBall*>(Place(1, 4, 4));
    ASSERT_NE(ball, nullptr);
    Place(101, 0, 0);
    GameMapSimulator* sim = GameMap::Play(ctx);
    ASSERT_EQ(map->Player(), static_cast<IBall*>(ball));
    Steps(2);
    ProbeTile::recordSteps = false;
    ball->dead = true;
    Steps(1);  // the step sees the dead ball
    EXPECT_TRUE(sim->RestartPending());
    journal.clear();
    engine.GetTime().SetTimeScale(0);  // paused: no frame time passes
    Steps(20);
    EXPECT_TRUE(journal.empty());
    engine.GetTime().SetTimeScale(1);
    Steps(4);  // 0.08 s of frame time
    EXPECT_TRUE(journal.empty());
    Steps(1);  // 0.1 s: reset and play again
    EXPECT_EQ(journal, (Journal{"Probe@0:reset", "Probe@0:start"}));  // the new start resumes in the same iteration's step
    EXPECT_FALSE(sim->RestartPending());
    EXPECT_FALSE(ball->dead);
}

TEST_F(Simulator, DeadBallSeenAgainDoesNotRestartTheCountdown) {
    auto* ball = dynamic_cast<TestBall*>(Place(1, 4, 4));
    Place(101, 0, 0);
    GameMap::Play(ctx);
    Steps(2);
    ProbeTile::recordSteps = false;
    ball->dead = true;
    Steps(3);  // dead in every step; the countdown started in the first
    journal.clear();
    Steps(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Probe@0:reset"), 1);
}

TEST_F(Simulator, MovedTilesStackPerCellAndUncoverWhatIsBelow) {
    BaseTile* a = Place(101, 3, 4);
    BaseTile* b = Place(101, 4, 4);
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(1);
    a->SetPosition({4, 4});
    EXPECT_EQ(sim->Get(4, 4), a);
    EXPECT_EQ(sim->Get(3, 4), nullptr);
    EXPECT_EQ((*sim->GetArr({4, 4}))[0], b);
    EXPECT_EQ((*sim->GetArr({4, 4}))[1], a);
    a->SetPosition({5, 4});
    EXPECT_EQ(sim->Get(4, 4), b);
    EXPECT_EQ(sim->Get(5, 4), a);
    // An inactive top tile is not returned by Get, but stays in its stack.
    b->Object().SetActive(false);
    EXPECT_EQ(sim->Get(4, 4), nullptr);
    EXPECT_EQ((*sim->GetArr({4, 4}))[0], b);
    // Moves from or to cells outside the grid change nothing.
    sim->OnMovedTile(a, {5, 4}, {-1, 4});
    EXPECT_EQ(sim->Get(5, 4), a);
    EXPECT_EQ(sim->GetArr({99, 0}), nullptr);
    // A reset puts every tile back at its authored cell.
    sim->Reset();
    EXPECT_EQ(sim->Get(3, 4), a);
    EXPECT_EQ(a->Position(), (Vec2{3, 4}));
}

// Tiles with nothing to run but the position record are visited only after
// they moved; what they record must be what a walk over every tile records.
TEST_F(Simulator, PassiveTilesRecordTheirPositionWhereAFullWalkWould) {
    BaseTile* before = Place(101, 1, 0);  // walked before the mover
    BaseTile* mover = Place(101, 2, 0);
    BaseTile* after = Place(101, 3, 0);  // walked after it
    BaseTile* idle = Place(101, 4, 0);
    for (BaseTile* t : {before, after, idle}) t->SetStepHooks(0);
    bool push = false;
    ProbeTile::fixedAction = [&](ProbeTile& self) {
        if (&self != mover || !push) return;
        for (BaseTile* t : {before, after}) t->SetPositionForce(t->Position() + Vec2{0.0f, 0.5f});
    };
    GameMap::Play(ctx);
    Steps(2);
    EXPECT_EQ(before->PrePosition(), (Vec2{1, 0}));
    EXPECT_EQ(idle->PrePosition(), (Vec2{4, 0}));

    // Moved by a hook in the walk: the tile ahead records the new place in
    // this step, the one behind in the next.
    push = true;
    Steps(1);
    push = false;
    EXPECT_EQ(before->PrePosition(), (Vec2{1, 0}));
    EXPECT_EQ(after->PrePosition(), (Vec2{3, 0.5f}));
    Steps(1);
    EXPECT_EQ(before->PrePosition(), (Vec2{1, 0.5f}));

    // Moved between steps, directly or with its parent.
    idle->SetPositionForce({4, 2});
    Steps(1);
    EXPECT_EQ(idle->PrePosition(), (Vec2{4, 2}));
    mapObject->SetPosition(Vec2{10, 0});
    Steps(1);
    EXPECT_EQ(idle->PrePosition(), idle->Position());
    EXPECT_EQ(before->PrePosition(), before->Position());
    EXPECT_NE(before->PrePosition(), (Vec2{1, 0.5f}));

    // Moved while inactive: recorded once it is active again.
    idle->Object().SetActive(false);
    idle->SetPositionForce({6, 6});
    Steps(1);
    EXPECT_NE(idle->PrePosition(), (Vec2{6, 6}));
    idle->Object().SetActive(true);
    Steps(1);
    EXPECT_EQ(idle->PrePosition(), (Vec2{6, 6}));
}

TEST_F(Simulator, FullStackDoesNotTakeAnotherTile) {
    std::vector<BaseTile*> movers;
    for (int x = 0; x < 6; ++x) movers.push_back(Place(101, x, 0));
    GameMapSimulator* sim = GameMap::Play(ctx);
    Steps(1);
    for (int x = 0; x < 6; ++x) {
        if (x != 2) movers[static_cast<size_t>(x)]->SetPosition({2, 0});
    }
    const auto& stack = *sim->GetArr({2, 0});
    EXPECT_EQ(std::count(stack.begin(), stack.end(), nullptr), 0);
    EXPECT_EQ(stack[0], movers[2]);
    EXPECT_EQ(std::find(stack.begin(), stack.end(), movers[5]), stack.end());
}

TEST_F(Simulator, WaitReturnsTheOvershoot) {
    struct Case {
        float delay;
        int steps;
        float overshoot;
    };
    for (const Case c : {Case{0.05f, 3, -0.01f}, Case{0.0f, 1, -0.02f}, Case{0.1f, 5, 0.0f}, Case{1.0f, 50, 0.0f}}) {
        CancellationSource source;
        float result = 1.0f;
        int resumedAt = -1;
        const int64_t start = engine.GetTime().StepCount();
        auto waiter = [&]() -> Task<> {
            result = co_await TimeTask::Wait(c.delay, source.Token());
            resumedAt = static_cast<int>(engine.GetTime().StepCount() - start);
        };
        Task<> task = waiter();
        Steps(c.steps + 2);
        EXPECT_EQ(resumedAt, c.steps) << c.delay;
        EXPECT_NEAR(result, c.overshoot, 1e-5) << c.delay;
    }
}

TEST_F(Simulator, StopCancelsAStartThatIsStillWaiting) {
    Place(101, 0, 0);
    GameMapSimulator* sim = GameMap::Play(ctx);
    sim->Stop();
    journal.clear();
    Steps(3);
    EXPECT_FALSE(sim->IsPlaying());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace qv::test
