#pragma once
// The queues in which tasks wait for the frame loop and the physics step.
//
// The runtime calls RunFrame(time) once per frame, in the frame work, and
// RunEndOfStep() at the end of every physics step, after the physics engine
// and its contact events. Waits (engine/task/waits.h) register with the
// current scheduler when they suspend:
//
// - frame waits (NextFrame, Delay, WaitUntil) sit in one queue in the order
//   they began; each RunFrame polls every wait that began before it, once;
// - step waits (NextStep) sit in a FIFO queue; each RunEndOfStep resumes every
//   wait that began before it, in the order they began. A task that waits
//   again while being resumed lands in the next step's queue.
//
// A wait whose token is cancelled is resumed with cancellation the next time
// its queue is processed. CancelAll() and the destructor resume every pending
// wait with cancellation, so every waiting coroutine unwinds normally and
// frees its frame; waits that begin while the scheduler is being destroyed
// are cancelled at once.
//
// Everything runs on the main thread. One scheduler is "current" per thread
// (TaskScheduler::Scope); RunFrame, RunEndOfStep and CancelAll make their
// scheduler current while they resume tasks.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/time/time.h"

namespace qv {

class TaskScheduler;

namespace detail {

enum class WaitResult : uint8_t { Pending, Done, Canceled, Faulted };

// One suspended wait. It lives in the frame of the waiting coroutine (it is the
// awaiter), so the queues hold plain pointers; it leaves its queue before the
// coroutine is resumed and is never touched afterwards.
class WaitNode {
public:
    explicit WaitNode(CancellationToken token) : token_(std::move(token)) {}
    WaitNode(const WaitNode&) = default;
    WaitNode& operator=(const WaitNode&) = default;
    virtual ~WaitNode() = default;

    // Frame waits only: whether the wait is over in this frame. Called once per
    // RunFrame; an exception ends the wait and is rethrown in the waiting task.
    virtual bool Poll(const Time& time) = 0;

protected:
    friend class WaitQueue;

    std::coroutine_handle<> handle_;
    CancellationToken token_;
    WaitResult result_ = WaitResult::Pending;
    std::exception_ptr error_;
};

class WaitQueue {
public:
    void Add(WaitNode& node) { waiting_.push_back(&node); }
    size_t Size() const { return waiting_.size() + kept_.size() + (batch_.size() - next_); }
    // Resumes every wait that began before this call and is cancelled or over
    // (per Poll, or always when `time` is null), in the order they began; the
    // others keep their place ahead of waits that begin meanwhile.
    void Process(const Time* time);
    // Resumes every pending wait with cancellation, in the order they began.
    void CancelAll();

private:
    static void Resume(WaitNode& node, WaitResult result, std::exception_ptr error);

    std::vector<WaitNode*> waiting_;  // not yet in a pass
    std::vector<WaitNode*> batch_;    // the pass under way
    std::vector<WaitNode*> kept_;     // seen by the pass, still waiting
    size_t next_ = 0;
    bool processing_ = false;
};

}  // namespace detail

class TaskScheduler {
public:
    // Makes a scheduler current for its lifetime and restores the previous one.
    class Scope {
    public:
        explicit Scope(TaskScheduler& scheduler);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TaskScheduler* previous_;
    };

    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler waits register with; null when there is none.
    static TaskScheduler* Current() noexcept;
    // The current scheduler; throws std::logic_error naming `waitName` when
    // there is none (awaiting without a scheduler is a programming error).
    static TaskScheduler& Require(const char* waitName);

    // Polls the frame waits (NextFrame, Delay, WaitUntil) with this frame's time.
    void RunFrame(const Time& time);
    // Resumes the step waits (NextStep) that began before this call.
    void RunEndOfStep();
    // Resumes every pending wait with cancellation (frame waits first). Waits
    // that begin while the cancelled tasks unwind stay pending.
    void CancelAll();

    size_t PendingCount() const { return frameWaits_.Size() + stepWaits_.Size(); }
    size_t PendingFrameWaits() const { return frameWaits_.Size(); }
    size_t PendingStepWaits() const { return stepWaits_.Size(); }
    // True while the destructor runs: new waits are cancelled at once.
    bool IsClosing() const noexcept { return closing_; }

    // The clock of the engine that runs this scheduler (not owned; null when
    // driven by hand). Fixed-step waits read the step length from it.
    const Time* Clock() const noexcept { return clock_; }
    void SetClock(const Time* clock) noexcept { clock_ = clock; }

    // Used by the waits when they suspend.
    void AddFrameWait(detail::WaitNode& node) { frameWaits_.Add(node); }
    void AddStepWait(detail::WaitNode& node) { stepWaits_.Add(node); }

private:
    detail::WaitQueue frameWaits_;
    detail::WaitQueue stepWaits_;
    const Time* clock_ = nullptr;
    bool closing_ = false;
};

}  // namespace qv
