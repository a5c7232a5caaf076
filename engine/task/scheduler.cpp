/*
 * Resumes suspended coroutines from two queues, one polled with the frame time and one released
 * whole at the end of a step. Waits find their queue through the thread's current scheduler, so a
 * Scope is installed before tasks are resumed. A pass walks a batch swapped out of the queue,
 * which lets resumed tasks add waits without disturbing it.
 */
#include "engine/task/scheduler.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace qv {

namespace detail {

void WaitQueue::Resume(WaitNode& node, WaitResult result, std::exception_ptr error) {
    node.result_ = result;
    node.error_ = std::move(error);
    const std::coroutine_handle<> handle = node.handle_;
    // The node belongs to the coroutine's frame: from here on it may be gone.
    handle.resume();
}

void WaitQueue::Process(const Time* time) {
    // A nested pass would swap batch_ under the outer walk. The throw surfaces inside the resumed
    // task that made the call.
    if (processing_) throw std::logic_error("qv::TaskScheduler: a queue was run from a task it resumed");
    processing_ = true;
    batch_.swap(waiting_);
    next_ = 0;
    // CancelAll (from a resumed task) empties batch_ and kept_; the loop then ends.
    while (next_ < batch_.size()) {
        // Advancing next_ before the resume takes the node out of Size() and out of what CancelAll
        // collects; its frame may be gone afterwards.
        WaitNode& node = *batch_[next_++];
        if (node.token_.IsCancellationRequested()) {
            Resume(node, WaitResult::Canceled, nullptr);
            continue;
        }
        bool over = true;
        std::exception_ptr error;
        if (time) {
            try {
                over = node.Poll(*time);
            } catch (...) {
                error = std::current_exception();
            }
        }
        if (error) {
            Resume(node, WaitResult::Faulted, std::move(error));
        } else if (over) {
            Resume(node, WaitResult::Done, nullptr);
        } else {
            kept_.push_back(&node);
        }
    }
    batch_.clear();
    next_ = 0;
    // Survivors go ahead of newcomers: if A, B and C are in the batch and only B ends, starting D,
    // the queue becomes A, C, D.
    kept_.insert(kept_.end(), waiting_.begin(), waiting_.end());
    waiting_.swap(kept_);
    kept_.clear();
    processing_ = false;
}

void WaitQueue::CancelAll() {
    std::vector<WaitNode*> all;
    all.reserve(Size());
    all.insert(all.end(), kept_.begin(), kept_.end());
    all.insert(all.end(), batch_.begin() + static_cast<std::ptrdiff_t>(next_), batch_.end());
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    // Emptied before anything is resumed, so waits added by unwinding tasks stay out of this walk.
    kept_.clear();
    batch_.clear();
    next_ = 0;
    waiting_.clear();
    for (WaitNode* node : all) Resume(*node, WaitResult::Canceled, nullptr);
}

}  // namespace detail

namespace {
thread_local TaskScheduler* current = nullptr;
}  // namespace

TaskScheduler::Scope::Scope(TaskScheduler& scheduler) : previous_(current) { current = &scheduler; }

TaskScheduler::Scope::~Scope() { current = previous_; }

TaskScheduler* TaskScheduler::Current() noexcept { return current; }

TaskScheduler& TaskScheduler::Require(const char* waitName) {
    if (!current) {
        throw std::logic_error(std::string("qv::Tasks::") + waitName +
                               ": no current TaskScheduler (install one with TaskScheduler::Scope)");
    }
    return *current;
}

TaskScheduler::~TaskScheduler() {
    closing_ = true;
    {
        Scope scope(*this);
        // Unwinding tasks may start waits of their own; while closing those are
        // cancelled at once, so this settles after a pass or two.
        while (PendingCount() > 0) CancelAll();
    }
    // An enclosing Scope may have made this scheduler current, and Current() must not return a
    // destroyed object.
    if (current == this) current = nullptr;
}

void TaskScheduler::RunFrame(const Time& time) {
    Scope scope(*this);
    frameWaits_.Process(&time);
}

void TaskScheduler::RunEndOfStep() {
    Scope scope(*this);
    stepWaits_.Process(nullptr);
}

void TaskScheduler::CancelAll() {
    Scope scope(*this);
    frameWaits_.CancelAll();
    stepWaits_.CancelAll();
}

}  // namespace qv
