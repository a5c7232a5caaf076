#include "engine/task/task.h"

#include <string>

#include "engine/log/log.h"

namespace qv {

namespace {

void LogUnobservedError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unobserved task exception: ") + e.what());
    } catch (...) {
        Log::Error("Unobserved task exception: unknown exception");
    }
}

UnobservedErrorHandler& Handler() {
    static UnobservedErrorHandler handler = LogUnobservedError;
    return handler;
}

}  // namespace

UnobservedErrorHandler SetUnobservedErrorHandler(UnobservedErrorHandler handler) {
    if (!handler) handler = LogUnobservedError;
    return std::exchange(Handler(), std::move(handler));
}

void ReportUnobservedError(std::exception_ptr error) noexcept {
    if (!error) return;
    try {
        // A copy: the handler may install another handler while it runs.
        const UnobservedErrorHandler handler = Handler();
        handler(error);
    } catch (...) {
        // The report is the last stop of the exception; there is nobody left to tell.
    }
}

namespace detail {

void TaskPromiseBase::unhandled_exception() noexcept {
    error_ = std::current_exception();
    try {
        throw;
    } catch (const TaskCanceled&) {
        state_ = TaskState::Canceled;
    } catch (...) {
        state_ = TaskState::Faulted;
    }
}

void TaskPromiseBase::RethrowIfFailed() {
    observed_ = true;
    if (state_ == TaskState::Faulted || state_ == TaskState::Canceled) std::rethrow_exception(error_);
}

void TaskPromiseBase::ReportIfUnobserved() noexcept {
    if (state_ == TaskState::Faulted && !observed_) {
        observed_ = true;
        ReportUnobservedError(error_);
    }
}

bool TaskPromiseBase::ReleaseOwner() noexcept {
    if (finished_) {
        ReportIfUnobserved();
        return true;
    }
    detached_ = true;
    return false;
}

bool TaskPromiseBase::FinalAwaiter::await_ready() noexcept {
    if (promise->detached_) {
        // Nobody owns or awaits the frame: report and let the coroutine run off
        // its end, which frees the frame.
        promise->ReportIfUnobserved();
        return true;
    }
    promise->finished_ = true;
    return false;
}

std::coroutine_handle<> TaskPromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    // The awaiter may destroy this frame as soon as it runs; read first.
    const std::coroutine_handle<> continuation = promise->continuation_;
    return continuation ? continuation : std::noop_coroutine();
}

}  // namespace detail

}  // namespace qv
