/*
 * Pins down when the scheduler resumes each kind of wait and what becomes of waits that are
 * cancelled or left over. A task runs up to its first wait inside the call that creates it, so
 * that wait is queued before a test advances anything. Fixture tests then either call RunFrame and
 * RunEndOfStep directly, to tell the two queues apart, or use Run, where each iteration does a
 * frame and then its step. The tests outside the fixture start with no current scheduler, since
 * they check its absence, nesting and destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/task/tests/task_fixture.h"
#include "engine/task/waits.h"

namespace qv {
namespace {

using testing::Alive;
using testing::TaskFixture;
using testing::UnobservedErrors;

class TaskSchedulerTest : public TaskFixture {};

// Logs only after a resume, so the string shows resume order. `log` is held by reference across
// waits and must outlive the task.
Task<> StepLogger(std::string& log, char name, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await Tasks::NextStep();
        log += name;
    }
}

TEST_F(TaskSchedulerTest, NextStepResumesInBeginOrderAndRewaitsLandInTheNextStep) {
    std::string log;
    Task<> c = StepLogger(log, 'C', 2);
    Task<> a = StepLogger(log, 'A', 2);
    Task<> b = StepLogger(log, 'B', 1);
    EXPECT_EQ(scheduler.PendingStepWaits(), 3u);

    scheduler.RunFrame(time);  // frames do not resume step waits
    EXPECT_EQ(log, "");

    scheduler.RunEndOfStep();
    EXPECT_EQ(log, "CAB");  // each re-wait went to the next step's queue
    // A task that begins waiting now queues behind the re-waits.
    Task<> d = StepLogger(log, 'D', 1);
    // C and A waited again during the first step, B was finished and D came last, so this step
    // resumes C, A, D.
    scheduler.RunEndOfStep();
    EXPECT_EQ(log, "CABCAD");
    scheduler.RunEndOfStep();
    EXPECT_EQ(log, "CABCAD");
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(TaskSchedulerTest, NextFrameResumesInTheNextRunFrameOnly) {
    int frames = 0;
    auto loop = [](int& count) -> Task<> {
        for (;;) {
            co_await Tasks::NextFrame();
            ++count;
        }
    };
    Task<> task = loop(frames);
    scheduler.RunEndOfStep();
    EXPECT_EQ(frames, 0);
    scheduler.RunFrame(time);
    EXPECT_EQ(frames, 1);  // its re-wait waits for the next RunFrame
    scheduler.RunFrame(time);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(scheduler.PendingFrameWaits(), 1u);
}

// The fixed-step wait the game's timers are written with: whole physics steps
// until `delay` seconds of fixed-step time have passed; returns the overshoot.
Task<double> WaitFixed(double delay, const Time& time, CancellationToken token = {}) {
    // Even a zero or negative delay costs one step, so -0.5 with a 0.02 step returns -0.52.
    if (delay <= 0.0) {
        co_await Tasks::NextStep(token);
        co_return delay - time.FixedDeltaTime();
    }
    // 0.05 goes to 0.03, 0.01 and -0.01, hence three steps; a delay that lands on exactly 0 stops
    // there and takes no extra step.
    while (delay > 0.0) {
        co_await Tasks::NextStep(token);
        delay -= time.FixedDeltaTime();
    }
    co_return delay;
}

TEST_F(TaskSchedulerTest, FixedStepWaitResumesAfterWholeSteps) {
    struct Case {
        double delay;
        int steps;
        double overshoot;
    };
    for (const Case& c : {Case{0.05, 3, -0.01}, Case{0.0, 1, -0.02}, Case{0.02, 1, 0.0}, Case{-0.5, 1, -0.52}}) {
        SCOPED_TRACE(c.delay);
        Task<double> wait = WaitFixed(c.delay, time);
        int steps = 0;
        while (!wait.IsCompleted() && steps < 100) {
            Run(1);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(wait.Result(), c.overshoot, 1e-9);
    }
}

TEST_F(TaskSchedulerTest, DelayCountsScaledOrRealFrameTime) {
    struct Case {
        const char* name;
        double milliseconds;
        DelayKind kind;
        double timeScale;
        int frames;  // RunFrames until it resumes; 0: never
    };
    // A frame lasts 20 ms of real time: 100 ms takes 5 frames, or 10 when half speed makes each
    // count 10 ms, and 30 ms is passed by the second frame at 40. A zero delay needs no time to
    // pass, so it resumes even while paused.
    const Case cases[] = {
        {"scaled", 100, DelayKind::Scaled, 1.0, 5},
        {"scaled at half speed", 100, DelayKind::Scaled, 0.5, 10},
        {"scaled while paused", 100, DelayKind::Scaled, 0.0, 0},
        {"real while paused", 100, DelayKind::Real, 0.0, 5},
        {"zero", 0, DelayKind::Scaled, 0.0, 1},
        {"between frames", 30, DelayKind::Real, 1.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        time.SetTimeScale(c.timeScale);
        bool resumed = false;
        auto wait = [](const Case& cs, bool& done) -> Task<> {
            co_await Tasks::Delay(cs.milliseconds, cs.kind);
            done = true;
        };
        Task<> task = wait(c, resumed);
        int frames = 0;
        while (!resumed && frames < 200) {
            Run(1);
            ++frames;
        }
        EXPECT_EQ(resumed ? frames : 0, c.frames);
        // A paused scaled delay is still queued here. Cancelling unwinds it before this
        // iteration's `resumed`, which it refers to, goes out of scope.
        scheduler.CancelAll();
    }
}

TEST_F(TaskSchedulerTest, WaitUntilPollsOncePerFrame) {
    int polls = 0;
    bool ready = false;
    // Captures by reference, so the copy kept by the wait still counts into `polls` and sees
    // `ready` change.
    const std::function<bool()> isReady = [&] {
        ++polls;
        return ready;
    };
    bool resumed = false;
    auto wait = [](const std::function<bool()>& predicate, bool& done) -> Task<> {
        co_await Tasks::WaitUntil(predicate);
        done = true;
    };
    Task<> task = wait(isReady, resumed);
    EXPECT_EQ(polls, 0);  // not polled when the wait begins
    driver.Frame(0.06);   // one frame of three steps: one poll
    EXPECT_EQ(polls, 1);
    Run(2);
    EXPECT_EQ(polls, 3);
    ready = true;
    EXPECT_FALSE(resumed);
    // Setting the flag resumes nothing by itself; the fourth poll has to see it. The wait then
    // leaves the queue, so later frames do not poll.
    Run(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(polls, 4);
    Run(3);
    EXPECT_EQ(polls, 4);

    // A throwing predicate ends the wait and faults the task with its exception.
    const std::function<bool()> broken = []() -> bool { throw std::runtime_error("broken predicate"); };
    Task<> faulted = wait(broken, resumed);
    Run(1);
    ASSERT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
}

TEST(TaskSchedulerNoScope, WaitingWithoutASchedulerIsAProgrammingError) {
    ASSERT_EQ(TaskScheduler::Current(), nullptr);
    // The awaiter looks up the scheduler in its constructor, so the bare call throws without any
    // co_await.
    try {
        (void)Tasks::NextStep();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NextStep: no current TaskScheduler"), std::string::npos) << e.what();
    }
    // Inside a coroutine the same exception is stored in the task, so the call itself returns
    // normally.
    auto wait = []() -> Task<> { co_await Tasks::NextFrame(); };
    Task<> task = wait();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

TEST(TaskSchedulerNoScope, ScopesNestAndRestore) {
    TaskScheduler outer;
    TaskScheduler inner;
    {
        TaskScheduler::Scope a(outer);
        {
            TaskScheduler::Scope b(inner);
            EXPECT_EQ(TaskScheduler::Current(), &inner);
        }
        EXPECT_EQ(TaskScheduler::Current(), &outer);
    }
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
}

// Everything that can be left waiting at shutdown: every wait kind, a parent
// awaiting a child, forgotten tasks, a completion source, and a task that tries
// to wait again while it unwinds.
TEST(TaskSchedulerShutdown, PendingTasksAreCancelledAndEveryFrameFreed) {
    // Declared before the scheduler so that the handler is still installed while the scheduler's
    // destructor unwinds the tasks.
    UnobservedErrors errors;
    int alive = 0;
    std::vector<Task<>> tasks;
    std::optional<CompletionSource<int>> source;
    {
        TaskScheduler scheduler;
        TaskScheduler::Scope scope(scheduler);
        Time time;

        // These lambdas are gone before the scheduler is destroyed and unwinds their coroutines.
        // That works because they capture nothing and get their state as parameters.
        auto nextFrame = [](int& n) -> Task<> {
            Alive guard(n);
            for (;;) co_await Tasks::NextFrame();
        };
        auto nextStep = [](int& n) -> Task<> {
            Alive guard(n);
            for (;;) co_await Tasks::NextStep();
        };
        auto delay = [](int& n) -> Task<> {
            Alive guard(n);
            co_await Tasks::Delay(1e9);
        };
        auto never = [](int& n) -> Task<> {
            Alive guard(n);
            const std::function<bool()> no = [] { return false; };
            co_await Tasks::WaitUntil(no);
        };
        // The child lives in the parent's frame and the parent has no queue entry of its own: it
        // is cancelled through the child's TaskCanceled.
        auto parent = [](int& n, Task<> child) -> Task<> {
            Alive guard(n);
            co_await child;
        };
        auto onSource = [](int& n, Task<int> result) -> Task<> {
            Alive guard(n);
            (void)co_await result;
        };
        auto stubborn = [](int& n) -> Task<> {
            Alive guard(n);
            for (;;) {
                try {
                    co_await Tasks::NextStep();
                } catch (const TaskCanceled&) {
                    break;
                }
            }
            co_await Tasks::NextStep();  // cancelled at once: the scheduler is closing
        };

        tasks.push_back(nextFrame(alive));
        tasks.push_back(nextStep(alive));
        tasks.push_back(delay(alive));
        tasks.push_back(never(alive));
        tasks.push_back(parent(alive, nextStep(alive)));
        tasks.push_back(stubborn(alive));
        nextStep(alive).Forget();
        delay(alive).Forget();
        source.emplace();
        tasks.push_back(onSource(alive, source->Task()));
        scheduler.RunFrame(time);
        scheduler.RunEndOfStep();

        // Seven stored tasks, the parent's child and two forgotten ones make 10. The parent and
        // the source's waiter wait on other tasks, not on the scheduler, which leaves 8.
        EXPECT_EQ(alive, 10);
        EXPECT_EQ(scheduler.PendingCount(), 8u);
    }
    // The completion source outlives the scheduler; its waiter still waits.
    EXPECT_EQ(alive, 1);
    // Destroying a source that never got an outcome cancels its waiter in this call, with no
    // scheduler involved.
    source.reset();
    EXPECT_EQ(alive, 0);
    for (const Task<>& task : tasks) EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(TaskSchedulerTest, CancelAllResumesEveryWaitWithCancellation) {
    int alive = 0;
    auto forever = [](int& n) -> Task<> {
        Alive guard(n);
        for (;;) {
            co_await Tasks::NextFrame();
            co_await Tasks::NextStep();
        }
    };
    Task<> first = forever(alive);
    Task<> second = forever(alive);
    Run(1);
    // Run(1) ended with both tasks back at NextFrame; this extra frame moves them on to NextStep.
    scheduler.RunFrame(time);  // `first` and `second` now wait for a step
    EXPECT_EQ(scheduler.PendingStepWaits(), 2u);
    // Unwinding happens inside the call, so the guards are gone without another frame or step.
    scheduler.CancelAll();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_EQ(scheduler.PendingCount(), 0u);
    // The scheduler stays usable.
    Task<> third = forever(alive);
    Run(3);
    EXPECT_FALSE(third.IsCompleted());
}

}  // namespace
}  // namespace qv
