/*
 * Holds the parts of the awaiters that run on a frame or on resume: the scheduler polls a wait
 * until Poll returns true, and await_resume then turns the result stored in the wait into a plain
 * return or an exception.
 */
#include "engine/task/waits.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace qv {

namespace detail {

namespace {
// Frame times that add up to the delay up to rounding count as reaching it.
constexpr double DelayTolerance = 1e-9;
}  // namespace

void WaitAwaiter::await_resume() const {
    switch (result_) {
        case WaitResult::Canceled: throw TaskCanceled();
        case WaitResult::Faulted: std::rethrow_exception(error_);
        case WaitResult::Pending:
        case WaitResult::Done: break;
    }
}

// NaN and infinity could never be reached by adding frame times, so they become 0 like a negative
// delay and end at the first poll.
DelayAwaiter::DelayAwaiter(double milliseconds, DelayKind kind, CancellationToken token)
    : FrameWaitAwaiter("Delay", std::move(token)),
      seconds_(std::isfinite(milliseconds) && milliseconds > 0.0 ? milliseconds / 1000.0 : 0.0),
      kind_(kind) {}

bool DelayAwaiter::Poll(const Time& time) {
    elapsed_ += kind_ == DelayKind::Scaled ? time.DeltaTime() : time.UnscaledDeltaTime();
    // Sums of binary fractions can fall just short: without the tolerance, 100 ms in 20 ms frames
    // could take a sixth frame.
    return elapsed_ + DelayTolerance >= seconds_;
}

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> predicate, CancellationToken token)
    : FrameWaitAwaiter("WaitUntil", std::move(token)), predicate_(std::move(predicate)) {
    // Checks the member because the parameter has been moved from. Failing here reports the
    // mistake at the call, not at the first poll.
    if (!predicate_) throw std::invalid_argument("qv::Tasks::WaitUntil: empty predicate");
}

}  // namespace detail

namespace Tasks {

detail::NextFrameAwaiter NextFrame(CancellationToken token) { return detail::NextFrameAwaiter(std::move(token)); }

detail::NextStepAwaiter NextStep(CancellationToken token) { return detail::NextStepAwaiter(std::move(token)); }

detail::DelayAwaiter Delay(double milliseconds, DelayKind kind, CancellationToken token) {
    return detail::DelayAwaiter(milliseconds, kind, std::move(token));
}

detail::DelayAwaiter Delay(double milliseconds, CancellationToken token) {
    return detail::DelayAwaiter(milliseconds, DelayKind::Scaled, std::move(token));
}

detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return detail::WaitUntilAwaiter(std::move(predicate), std::move(token));
}

}  // namespace Tasks

}  // namespace qv
