#pragma once
// Cancellation of cooperative tasks.
//
// A CancellationSource belongs to the owner of some tasks (the simulator's play
// start, a tile's timers); the tasks hold its CancellationToken. Cancelling the
// source does not interrupt anything by itself: every wait checks its token
// when the scheduler next processes it and then ends the waiting task by
// throwing TaskCanceled, so no further step of the task runs but its
// destructors do.
//
// Disposing a source (or destroying it) never cancels: its tokens keep the
// state they had, and a token of a source disposed before it was cancelled is
// never cancelled. Cancel() after Dispose() does nothing. Owners that want
// their tasks to end therefore Cancel() first, then Dispose() or drop it.
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

// The outcome of a cancelled task or wait; awaiting a cancelled task rethrows it.
class TaskCanceled : public std::exception {
public:
    const char* what() const noexcept override;
};

namespace detail {
struct CancellationState {
    bool canceled = false;
    bool disposed = false;
    // Sources linked to this one, cancelled with it.
    std::vector<std::weak_ptr<CancellationState>> linked;
    size_t linkedPruneAt = 8;

    void Cancel();
};
}  // namespace detail

// Cheap to copy. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    // False for the default token: waiting on it can only end normally.
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws TaskCanceled if cancellation was requested.
    void ThrowIfCancellationRequested() const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> state_;
};

// Movable, not copyable: one owner decides when its tasks end.
class CancellationSource {
public:
    CancellationSource();
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    ~CancellationSource() = default;

    // A source that is also cancelled when `parent`'s source is cancelled (at
    // once if it already is). Cancelling the linked source leaves the parent alone.
    static CancellationSource CreateLinked(const CancellationToken& parent);

    // Requests cancellation of every token of this source and of the sources
    // linked to it. Repeated calls, and calls after Dispose(), do nothing.
    void Cancel();
    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    CancellationToken Token() const { return CancellationToken(state_); }

    // Ends the source's life without cancelling (see the file comment).
    void Dispose();
    bool IsDisposed() const { return !state_ || state_->disposed; }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace qv
