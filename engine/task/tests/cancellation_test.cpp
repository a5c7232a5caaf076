/*
 * Checks how cancellation reaches suspended tasks and how it spreads between sources. The
 * parameterised tests put each kind of wait through the same three cases: cancelled while pending,
 * cancelled beforehand and not cancelled. The flow tests then cover awaited children, a
 * restartable start sequence, disposal and linked sources. A shared log shows which steps ran, and
 * a counter shows whether coroutine frames were unwound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "engine/task/cancellation.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/task/tests/task_fixture.h"
#include "engine/task/waits.h"

namespace qv {
namespace {

using testing::Alive;
using testing::TaskFixture;

enum class WaitKind { NextFrame, NextStep, DelayScaled, DelayReal, WaitUntil };

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName turns its output
// into the test name suffix. The array is indexed by enum value, so both must keep the same order:
// DelayReal is 3 and prints names[3].
void PrintTo(WaitKind kind, std::ostream* out) {
    const char* names[] = {"NextFrame", "NextStep", "DelayScaled", "DelayReal", "WaitUntil"};
    *out << names[static_cast<int>(kind)];
}

// One wait of the given kind that, uncancelled, ends within one iteration.
Task<> WaitOnce(WaitKind kind, CancellationToken token, int& alive, std::string& log) {
    // Lives in the coroutine frame, so the count drops only when the body ends or is unwound.
    Alive guard(alive);
    log += "before";
    if (kind == WaitKind::NextFrame) {
        co_await Tasks::NextFrame(token);
    } else if (kind == WaitKind::NextStep) {
        co_await Tasks::NextStep(token);
    } else if (kind == WaitKind::DelayScaled) {
        co_await Tasks::Delay(20, DelayKind::Scaled, token);
    } else if (kind == WaitKind::DelayReal) {
        co_await Tasks::Delay(20, DelayKind::Real, token);
    } else {
        // A local of the coroutine, so the predicate outlives the suspension. Although it is true
        // from the start, the tests expect the wait to suspend first.
        const std::function<bool()> always = [] { return true; };
        co_await Tasks::WaitUntil(always, token);
    }
    log += " after";
}

class CancellationTest : public TaskFixture, public ::testing::WithParamInterface<WaitKind> {};

TEST_P(CancellationTest, CancelledWaitEndsTheTaskAtItsNextResumption) {
    CancellationSource source;
    int alive = 0;
    std::string log;
    Task<> task = WaitOnce(GetParam(), source.Token(), alive, log);
    // This only sets a flag in the shared state; the queued wait reads it when its queue is next
    // processed.
    source.Cancel();
    // Nothing happens until the scheduler reaches the wait ...
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(alive, 1);
    Run(1);
    // ... which then ends the task without running its next step, unwinding it.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log, "before");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

// The body still runs eagerly up to its wait, hence "before" in the log. The co_await itself then
// throws, and the empty queues show that nothing was registered.
TEST_P(CancellationTest, AlreadyCancelledTokenEndsTheTaskWithoutSuspending) {
    CancellationSource source;
    source.Cancel();
    int alive = 0;
    std::string log;
    Task<> task = WaitOnce(GetParam(), source.Token(), alive, log);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log, "before");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_P(CancellationTest, UncancelledWaitEndsNormally) {
    CancellationSource source;
    int alive = 0;
    std::string log;
    Task<> task = WaitOnce(GetParam(), source.Token(), alive, log);
    Run(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log, "before after");
}

INSTANTIATE_TEST_SUITE_P(Waits, CancellationTest,
                         ::testing::Values(WaitKind::NextFrame, WaitKind::NextStep, WaitKind::DelayScaled,
                                           WaitKind::DelayReal, WaitKind::WaitUntil),
                         ::testing::PrintToStringParamName());

class CancellationFlowTest : public TaskFixture {};

TEST_F(CancellationFlowTest, ParentAwaitingACancelledChildEnds) {
    CancellationSource source;
    int alive = 0;
    std::string log;
    // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
    // would stay in the lambda object. The two references point to locals of the test, which
    // outlive the task.
    auto parent = [](CancellationToken token, int& n, std::string& out) -> Task<> {
        Alive guard(n);
        co_await WaitOnce(WaitKind::NextStep, std::move(token), n, out);
        out += " parent";
    };
    Task<> task = parent(source.Token(), alive, log);
    // Both bodies have started eagerly, so the parent's guard and the child's guard are counted.
    EXPECT_EQ(alive, 2);
    source.Cancel();
    Run(1);
    // The scheduler resumes the child, which ends with TaskCanceled; its completion resumes the
    // parent, where the co_await rethrows it. That skips the " parent" step and destroys both
    // guards.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log, "before");
    EXPECT_EQ(alive, 0);
}

// The play start of a level: replaces its source at every start, waits for
// the start gate frame by frame, then for the first physics step.
class Starter {
public:
    // May be left empty, in which case Play() goes straight to the step wait.
    std::function<bool()> waitingForReady;
    int starts = 0;

    Task<> Play() {
        // Replace first, cancel after: the old source's cancellation must only
        // reach the old start.
        std::optional<CancellationSource> previous = std::exchange(source_, CancellationSource());
        if (previous) {
            previous->Cancel();
            previous->Dispose();
        }
        // The task keeps its own token because source_ may be replaced or reset while it is
        // suspended. Reading source_ again after a wait could pick up a later start's token or an
        // empty optional.
        const CancellationToken token = source_->Token();
        while (waitingForReady && waitingForReady()) co_await Tasks::NextFrame(token);
        co_await Tasks::NextStep(token);
        ++starts;
    }

    void Stop() {
        // Cancel has to come before the reset, since dropping a source leaves its tokens
        // uncancelled.
        if (source_) source_->Cancel();
        source_.reset();
    }

private:
    std::optional<CancellationSource> source_;
};

TEST_F(CancellationFlowTest, SecondPlayCancelsTheFirstStartOnly) {
    Starter starter;
    bool notReady = true;
    starter.waitingForReady = [&] { return notReady; };

    Task<> first = starter.Play();
    Run(2);
    Task<> second = starter.Play();
    EXPECT_FALSE(first.IsCompleted());  // ends at its next resumption
    // One pass ends the first start through its cancelled token, while the second polls the gate,
    // finds it closed and waits again.
    Run(1);
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_FALSE(second.IsCompleted());

    notReady = false;
    // The gate opens in the frame work and the step wait ends in the same iteration, so one run
    // completes the start. The count is 1 because the first start never got past its gate.
    Run(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(starter.starts, 1);

    // A stop before the first step: the start never happens.
    Task<> third = starter.Play();
    // The gate is already open, so the third start is suspended on its step wait here.
    starter.Stop();
    Run(3);
    EXPECT_TRUE(third.IsCanceled());
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(CancellationFlowTest, DisposingOrDroppingASourceDoesNotCancel) {
    int alive = 0;
    std::string log;
    CancellationSource disposed;
    Task<> a = WaitOnce(WaitKind::NextStep, disposed.Token(), alive, log);
    disposed.Dispose();
    disposed.Cancel();  // after Dispose: ignored
    EXPECT_TRUE(disposed.IsDisposed());
    EXPECT_FALSE(disposed.IsCancellationRequested());

    // The optional allows the source to be destroyed in mid-test; the token held by the task keeps
    // the shared state alive.
    std::optional<CancellationSource> dropped(std::in_place);
    Task<> b = WaitOnce(WaitKind::NextStep, dropped->Token(), alive, log);
    dropped.reset();

    Run(1);
    EXPECT_TRUE(a.IsCompletedSuccessfully());
    EXPECT_TRUE(b.IsCompletedSuccessfully());
}

TEST_F(CancellationFlowTest, LinkedSourceIsCancelledWithItsParent) {
    CancellationSource play;
    CancellationSource tile = CancellationSource::CreateLinked(play.Token());
    CancellationSource other = CancellationSource::CreateLinked(play.Token());
    CancellationSource grandchild = CancellationSource::CreateLinked(tile.Token());

    other.Cancel();  // cancelling a linked source leaves its parent alone
    EXPECT_FALSE(play.IsCancellationRequested());
    EXPECT_FALSE(tile.IsCancellationRequested());

    // Sources linked and dropped meanwhile are pruned and skipped.
    for (int i = 0; i < 100; ++i) (void)CancellationSource::CreateLinked(play.Token());

    int alive = 0;
    std::string log;
    Task<> task = WaitOnce(WaitKind::NextFrame, grandchild.Token(), alive, log);
    // Cancellation walks down from play to tile and from there to grandchild; other is already
    // cancelled and returns early. The link list stayed at eight entries or fewer, because an
    // addition at eight first drops expired links, leaving tile and other.
    play.Cancel();
    EXPECT_TRUE(tile.IsCancellationRequested());
    EXPECT_TRUE(grandchild.IsCancellationRequested());
    Run(1);
    EXPECT_TRUE(task.IsCanceled());

    // Linking to a cancelled parent yields a source that starts cancelled, whereas a default token
    // has no state to link to and yields an independent one.
    EXPECT_TRUE(CancellationSource::CreateLinked(play.Token()).IsCancellationRequested());
    EXPECT_FALSE(CancellationSource::CreateLinked(CancellationToken()).IsCancellationRequested());

    CancellationSource disposedParent;
    CancellationSource orphan = CancellationSource::CreateLinked(disposedParent.Token());
    // Disposing clears the parent's links and makes the following Cancel() return early, so orphan
    // can now be cancelled only through its own source.
    disposedParent.Dispose();
    disposedParent.Cancel();
    EXPECT_FALSE(orphan.IsCancellationRequested());
}

TEST(CancellationToken, DefaultTokenIsNeverCancelled) {
    const CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());

    CancellationSource source;
    const CancellationToken token = source.Token();
    // Copies share one state, so a copy made before the cancellation sees it too.
    const CancellationToken copy = token;
    source.Cancel();
    EXPECT_TRUE(copy.IsCancellationRequested());
    EXPECT_THROW(copy.ThrowIfCancellationRequested(), TaskCanceled);
}

}  // namespace
}  // namespace qv
