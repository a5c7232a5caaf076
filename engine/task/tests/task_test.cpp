/*
 * Covers what a task does with its own outcome: where it starts running, how a value, exception or
 * cancellation passes through co_await, and who gets a fault nobody looked at. Tasks start inside
 * the call that creates them, and Run moves them on by ending steps. A finished task resumes its
 * awaiter, so an outcome travels up a chain of tasks without further steps. The last tests use
 * CompletionSource, where the test sets the outcome by hand and awaiters resume inside that call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "engine/task/tests/task_fixture.h"
#include "engine/task/waits.h"
#include "engine/task/when_all.h"

namespace qv {
namespace {

using testing::Alive;
using testing::TaskFixture;
using testing::UnobservedErrors;

class TaskTest : public TaskFixture {};

Task<> Steps(std::string& log, int steps) {
    log += "a";
    for (int i = 0; i < steps; ++i) {
        co_await Tasks::NextStep();
        log += "b";
    }
}

TEST_F(TaskTest, StartsEagerlyAndRunsItsSynchronousPrefix) {
    std::string log;
    Task<> task = Steps(log, 2);
    EXPECT_EQ(log, "a");  // ran up to its first wait before returning
    EXPECT_FALSE(task.IsCompleted());
    Run(1);
    EXPECT_EQ(log, "ab");
    Run(1);
    EXPECT_EQ(log, "abb");
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    // With no wait at all it has completed by the time the call returns.
    std::string log2;
    Task<> done = Steps(log2, 0);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

enum class Ending { Value, Throw, Cancel };

// The wait comes first so that the parent really suspends. Ending::Cancel is not tested in the
// body: with a cancelled token the await itself throws TaskCanceled and neither line below it
// runs.
Task<int> Child(Ending ending, CancellationToken token) {
    co_await Tasks::NextStep(token);
    if (ending == Ending::Throw) throw std::runtime_error("child failed");
    co_return 42;
}

Task<> Parent(Ending ending, CancellationToken token, std::string& log) {
    Task<int> child = Child(ending, token);
    try {
        const int value = co_await child;
        log = "value " + std::to_string(value);
    } catch (const std::runtime_error& e) {
        log = std::string("caught ") + e.what();
    }
    log += " done";  // a cancelled child ends the parent before this
}

TEST_F(TaskTest, AwaiterReceivesResultExceptionOrCancellation) {
    struct Case {
        Ending ending;
        const char* log;
        bool canceled;
    };
    for (const Case& c : {Case{Ending::Value, "value 42 done", false},
                          Case{Ending::Throw, "caught child failed done", false},
                          Case{Ending::Cancel, "", true}}) {
        CancellationSource source;
        std::string log;
        Task<> parent = Parent(c.ending, source.Token(), log);
        // Cancelling only marks the token; the wait stays queued until the next step is processed,
        // so the parent is still incomplete below.
        if (c.ending == Ending::Cancel) source.Cancel();
        EXPECT_FALSE(parent.IsCompleted());
        Run(1);
        EXPECT_EQ(log, c.log);
        EXPECT_TRUE(parent.IsCompleted());
        EXPECT_EQ(parent.IsCanceled(), c.canceled);
        EXPECT_FALSE(parent.IsFaulted());
    }
}

Task<int> Immediate(int i) { co_return i; }

Task<> Nothing() { co_return; }

Task<long long> SumOfSynchronousChildren(int count) {
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(i);
        co_await Nothing();
    }
    // Still a real task: it can suspend after all that.
    co_await Tasks::NextStep();
    co_return sum;
}

// Each child has completed before it is awaited; awaiting it must not suspend
// and resume (which would nest one native frame per iteration under -O0/ASan).
TEST_F(TaskTest, SynchronouslyCompletingChildrenDoNotGrowTheStack) {
    constexpr int Count = 100000;
    Task<long long> task = SumOfSynchronousChildren(Count);
    EXPECT_FALSE(task.IsCompleted());
    Run(1);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The sum is 4999950000, more than 32 bits hold, so the cast has to come before the
    // multiplication.
    EXPECT_EQ(task.Result(), static_cast<long long>(Count) * (Count - 1) / 2);
}

TEST_F(TaskTest, DestroyedWhilePendingItRunsOnAndFreesItself) {
    int alive = 0;
    std::string log;
    auto body = [](int& count, std::string& out) -> Task<> {
        Alive guard(count);
        co_await Tasks::NextStep();
        out += "resumed";
    };
    {
        Task<> task = body(alive, log);
        EXPECT_EQ(alive, 1);
    }
    // The Task handle is gone but the coroutine frame is not: it stays parked in the step queue.
    // `alive` and `log` are declared outside the block because it still uses them.
    EXPECT_EQ(alive, 1);  // still waiting
    Run(1);
    EXPECT_EQ(log, "resumed");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

// Being a coroutine, it does not throw to its caller: with 0 steps the exception is stored and the
// returned task is already faulted.
Task<> FailAfter(int steps, CancellationToken token = {}) {
    for (int i = 0; i < steps; ++i) co_await Tasks::NextStep(token);
    throw std::runtime_error("boom");
}

TEST_F(TaskTest, UnobservedFaultsReachTheHandlerAndCancellationIsSilent) {
    enum class Drop { Forget, Destroy, AwaitFirst, ResultFirst };
    struct Case {
        const char* name;
        int steps;  // 0: faulted before it is dropped
        Drop drop;
        bool cancel;
        size_t reports;
    };
    // A fault counts as unobserved when neither an await nor Result() has received it by the time
    // the task is both finished and dropped, in either order. A cancelled task reports nothing.
    const Case cases[] = {
        {"forgotten, faults later", 1, Drop::Forget, false, 1},
        {"forgotten after faulting", 0, Drop::Forget, false, 1},
        {"destroyed pending, faults later", 1, Drop::Destroy, false, 1},
        {"destroyed after faulting", 0, Drop::Destroy, false, 1},
        {"forgotten, cancelled", 1, Drop::Forget, true, 0},
        {"destroyed, cancelled", 1, Drop::Destroy, true, 0},
        {"awaited before destroyed", 0, Drop::AwaitFirst, false, 0},
        {"Result() before destroyed", 0, Drop::ResultFirst, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnobservedErrors errors;
        CancellationSource source;
        {
            Task<> task = FailAfter(c.steps, source.Token());
            switch (c.drop) {
                case Drop::Forget: task.Forget(); break;
                case Drop::Destroy: break;
                case Drop::AwaitFirst: {
                    auto observe = [](Task<>& t) -> Task<> {
                        try {
                            co_await t;
                        } catch (const std::runtime_error&) {
                        }
                    };
                    // The task has already faulted, so the await rethrows at once and the observer
                    // finishes without a step. Receiving the exception is what marks the fault as
                    // observed.
                    Task<> observer = observe(task);
                    EXPECT_TRUE(observer.IsCompletedSuccessfully());
                    break;
                }
                case Drop::ResultFirst: EXPECT_THROW(task.Result(), std::runtime_error); break;
            }
        }
        // The handle is gone by now, but the wait still holds its token. Cancelling before the
        // step means the resume throws TaskCanceled and "boom" is never thrown.
        if (c.cancel) source.Cancel();
        Run(2);
        ASSERT_EQ(errors.Count(), c.reports);
        if (c.reports > 0) {
            EXPECT_EQ(errors.Message(0), "boom");
        }
        EXPECT_EQ(scheduler.PendingCount(), 0u);
    }
}

TEST_F(TaskTest, DefaultHandlerLogsTheError) {
    LogCapture capture;
    // No UnobservedErrors is installed here, and the task has faulted before Forget(), so the
    // report is logged inside that call.
    FailAfter(0).Forget();
    EXPECT_TRUE(capture.Contains("boom"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
}

TEST_F(TaskTest, MisuseIsReportedAsLogicError) {
    UnobservedErrors errors;
    Task<> pending = FailAfter(1);
    EXPECT_THROW(pending.Result(), std::logic_error);

    // A second awaiter while the first still waits.
    auto await = [](Task<>& t) -> Task<> { co_await t; };
    Task<> first = await(pending);
    // The refusal is thrown inside the second coroutine, so it faults that task, not the test or
    // `pending`.
    Task<> second = await(pending);
    EXPECT_FALSE(first.IsCompleted());
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);

    Task<> empty;
    Task<> onEmpty = await(empty);
    EXPECT_THROW(onEmpty.Result(), std::logic_error);

    // The first awaiter is unaffected and receives the fault.
    Run(1);
    ASSERT_TRUE(first.IsFaulted());
    EXPECT_THROW(first.Result(), std::runtime_error);
    EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndPrefersFaults) {
    std::string log;
    // The longest child takes three steps, so two are not enough. C++ leaves the order of argument
    // evaluation open, hence no check on the log.
    Task<> all = Tasks::WhenAll(Steps(log, 1), Steps(log, 3), Steps(log, 0));
    Run(2);
    EXPECT_FALSE(all.IsCompleted());
    Run(1);
    EXPECT_TRUE(all.IsCompletedSuccessfully());

    CancellationSource source;
    // Cancelled before any wait begins, so each FailAfter with this token ends as cancelled
    // without suspending or reaching its throw.
    source.Cancel();
    Task<> mixed = Tasks::WhenAll(FailAfter(1, source.Token()), FailAfter(2), Steps(log, 1));
    Run(1);
    EXPECT_FALSE(mixed.IsCompleted());  // the second still runs
    Run(1);
    // The first child was cancelled at once and the second faulted in step two; the fault wins
    // although it came later.
    ASSERT_TRUE(mixed.IsFaulted());
    EXPECT_THROW(mixed.Result(), std::runtime_error);

    // Both children are finished already, so WhenAll finishes inside the call; with no fault among
    // them, the one cancellation decides the outcome.
    Task<> canceled = Tasks::WhenAll(FailAfter(1, source.Token()), Steps(log, 0));
    EXPECT_TRUE(canceled.IsCanceled());
}

class CompletionSourceTest : public TaskFixture {};

// `name` is taken by value because the argument is a temporary string, gone before the task
// resumes.
Task<> Receive(Task<int> task, std::vector<std::string>& log, std::string name) {
    try {
        const int value = co_await task;
        log.push_back(name + "=" + std::to_string(value));
    } catch (const TaskCanceled&) {
        log.push_back(name + " canceled");
        // Rethrowing makes the receiver end as cancelled; the handler below swallows other
        // exceptions, so the receiver then completes normally.
        throw;
    } catch (const std::exception& e) {
        log.push_back(name + " " + e.what());
    }
}

TEST_F(CompletionSourceTest, OutcomeReachesEveryAwaiterSynchronously) {
    enum class Outcome { Result, Cancel, Exception };
    struct Case {
        Outcome outcome;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {Outcome::Result, {"first=7", "second=7"}},
        {Outcome::Cancel, {"first canceled", "second canceled"}},
        {Outcome::Exception, {"first refused", "second refused"}},
    };
    for (const Case& c : cases) {
        CompletionSource<int> source;
        std::vector<std::string> log;
        // Each call to Task() gives a separate task, which is why two awaiters are allowed here;
        // one pending task accepts a single awaiter.
        Task<> first = Receive(source.Task(), log, "first");
        Task<> second = Receive(source.Task(), log, "second");
        EXPECT_TRUE(log.empty());
        bool set = false;
        switch (c.outcome) {
            case Outcome::Result: set = source.TrySetResult(7); break;
            case Outcome::Cancel: set = source.TrySetCanceled(); break;
            case Outcome::Exception:
                set = source.TrySetException(std::make_exception_ptr(std::runtime_error("refused")));
                break;
        }
        EXPECT_TRUE(set);
        EXPECT_EQ(log, c.log);  // both resumed inside the TrySet call, in order
        EXPECT_TRUE(first.IsCompleted());
        EXPECT_EQ(first.IsCanceled(), c.outcome == Outcome::Cancel);
        // The first outcome wins.
        EXPECT_FALSE(source.TrySetResult(8));
        EXPECT_FALSE(source.TrySetCanceled());
        // A task taken after completion has the outcome at once.
        Task<int> late = source.Task();
        EXPECT_TRUE(late.IsCompleted());
        if (c.outcome == Outcome::Result) {
            EXPECT_EQ(late.Result(), 7);
        } else {
            EXPECT_ANY_THROW(late.Result());
        }
    }
}

TEST_F(CompletionSourceTest, VoidSourceAndAbandonedSourceCancelsItsWaiters) {
    int alive = 0;
    auto wait = [](Task<> task, int& count) -> Task<> {
        Alive guard(count);
        co_await task;
    };
    Task<> done;
    Task<> abandoned;
    {
        CompletionSource<> ok;
        CompletionSource<> dropped;
        done = wait(ok.Task(), alive);
        abandoned = wait(dropped.Task(), alive);
        EXPECT_EQ(alive, 2);
        EXPECT_TRUE(ok.TrySetResult());
        EXPECT_TRUE(done.IsCompletedSuccessfully());
    }
    // Leaving the block destroyed `dropped` without an outcome, which cancelled its waiter on the
    // spot, with no Run needed. `ok` had completed, so its destruction changed nothing.
    EXPECT_TRUE(abandoned.IsCanceled());
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace qv
