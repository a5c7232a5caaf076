#pragma once
// What a task can wait for: the next frame, the end of the next physics step,
// a delay, or a polled condition.
//
//     co_await Tasks::NextStep(token);
//     co_await Tasks::Delay(600, DelayKind::Scaled, token);
//
// Each wait registers with the current TaskScheduler when it is created (and
// throws std::logic_error when there is none) and takes an optional token:
// - cancelled while waiting: the task is resumed the next time the scheduler
//   processes the wait's queue and the await throws TaskCanceled, so no later
//   step of the task runs but its destructors do;
// - already cancelled when the wait begins (or the scheduler is being
//   destroyed): the await throws TaskCanceled at once, without suspending.
//
// g++ 12: name a capturing lambda before awaiting WaitUntil with it, rather
// than writing the lambda inside the co_await expression.
#include <coroutine>
#include <functional>

#include "engine/task/cancellation.h"
#include "engine/task/scheduler.h"
#include "engine/time/time.h"

namespace qv {

enum class DelayKind {
    Scaled,  // counts scaled frame time: stands still while the time scale is 0
    Real,    // counts unscaled frame time
};

namespace detail {

class WaitAwaiter : public WaitNode {
public:
    bool await_ready() noexcept {
        if (token_.IsCancellationRequested() || scheduler_->IsClosing()) {
            result_ = WaitResult::Canceled;
            return true;
        }
        return false;
    }
    void await_resume() const;

protected:
    WaitAwaiter(const char* waitName, CancellationToken token)
        : WaitNode(std::move(token)), scheduler_(&TaskScheduler::Require(waitName)) {}

    TaskScheduler* scheduler_;
};

class FrameWaitAwaiter : public WaitAwaiter {
public:
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        scheduler_->AddFrameWait(*this);
    }

protected:
    using WaitAwaiter::WaitAwaiter;
};

class NextFrameAwaiter final : public FrameWaitAwaiter {
public:
    explicit NextFrameAwaiter(CancellationToken token) : FrameWaitAwaiter("NextFrame", std::move(token)) {}
    bool Poll(const Time&) override { return true; }
};

class DelayAwaiter final : public FrameWaitAwaiter {
public:
    DelayAwaiter(double milliseconds, DelayKind kind, CancellationToken token);
    bool Poll(const Time& time) override;

private:
    double seconds_;
    double elapsed_ = 0.0;
    DelayKind kind_;
};

class WaitUntilAwaiter final : public FrameWaitAwaiter {
public:
    WaitUntilAwaiter(std::function<bool()> predicate, CancellationToken token);
    bool Poll(const Time&) override { return predicate_(); }

private:
    std::function<bool()> predicate_;
};

class NextStepAwaiter final : public WaitAwaiter {
public:
    explicit NextStepAwaiter(CancellationToken token) : WaitAwaiter("NextStep", std::move(token)) {}
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        scheduler_->AddStepWait(*this);
    }
    bool Poll(const Time&) override { return true; }
};

}  // namespace detail

namespace Tasks {

// Resumes in the next RunFrame: the first one that begins after the wait.
detail::NextFrameAwaiter NextFrame(CancellationToken token = {});

// Resumes at the end of the next physics step (RunEndOfStep), after its
// physics, in the order the waits began.
detail::NextStepAwaiter NextStep(CancellationToken token = {});

// Resumes in the first RunFrame by which the frame times counted since the
// wait began add up to `milliseconds` (scaled or unscaled frame time, see
// DelayKind). Each RunFrame after the wait began counts its whole frame time;
// a delay of 0 or less resumes in the next RunFrame.
detail::DelayAwaiter Delay(double milliseconds, DelayKind kind = DelayKind::Scaled, CancellationToken token = {});
detail::DelayAwaiter Delay(double milliseconds, CancellationToken token);

// Resumes in the first RunFrame in which `predicate` returns true. The
// predicate is polled once per RunFrame, starting with the first RunFrame after
// the wait began (not when it begins); if it throws, the wait ends and the
// exception is rethrown in the waiting task.
detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}  // namespace Tasks

}  // namespace qv
