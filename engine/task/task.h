#pragma once
// Cooperative tasks on C++20 coroutines: `qv::Task<T>` and `qv::Task<>`.
//
// A task starts eagerly: calling the coroutine runs it synchronously up to its
// first suspension (or to its end) and then returns the Task, like calling an
// async method. It is resumed later, always on the main thread, by whatever it
// waits on: the TaskScheduler's queues (engine/task/waits.h), a
// CompletionSource, or another task.
//
// Awaiting. One other coroutine may `co_await` a Task. If it has already
// completed, the await continues synchronously without suspending, so a loop
// over children that complete synchronously does not grow the stack. The
// result, the exception, or the cancellation (TaskCanceled) of the child is
// handed to the awaiter. A Task must stay alive while it is awaited (a
// temporary or local in the awaiting coroutine always does).
//
// Ownership. The Task owns the coroutine frame. Destroying a completed Task
// frees the frame; destroying a pending Task, or calling Forget(), lets the
// task run on and free its own frame when it ends. A task that ends with an
// exception nobody observed (by awaiting it or calling Result()) reports it to
// the unobserved-error handler; ending with TaskCanceled is silent.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/task/cancellation.h"

namespace qv {

using UnobservedErrorHandler = std::function<void(std::exception_ptr)>;

// Installs the process-wide handler for exceptions of tasks nobody observes and
// returns the previous one. An empty handler restores the default, which logs
// the exception's message with Log::Error.
UnobservedErrorHandler SetUnobservedErrorHandler(UnobservedErrorHandler handler);
// Hands `error` to the handler (exceptions thrown by the handler are swallowed).
void ReportUnobservedError(std::exception_ptr error) noexcept;

template <typename T = void>
class Task;

namespace detail {

enum class TaskState : uint8_t { Running, Succeeded, Faulted, Canceled };

class TaskPromiseBase {
public:
    struct FinalAwaiter {
        TaskPromiseBase* promise;
        bool await_ready() noexcept;
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept;
        void await_resume() noexcept {}
    };

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }
    void unhandled_exception() noexcept;

    TaskState State() const noexcept { return state_; }
    // The coroutine is suspended at its final point: the outcome is readable.
    bool Finished() const noexcept { return finished_; }
    bool HasContinuation() const noexcept { return static_cast<bool>(continuation_); }
    void SetContinuation(std::coroutine_handle<> awaiting) noexcept { continuation_ = awaiting; }
    // Marks the outcome observed and rethrows the task's exception, if any.
    void RethrowIfFailed();
    // The owning Task lets go. Returns true when the frame is finished and must
    // be destroyed now; otherwise the task frees itself when it ends.
    bool ReleaseOwner() noexcept;

protected:
    void SetSucceeded() noexcept { state_ = TaskState::Succeeded; }

private:
    void ReportIfUnobserved() noexcept;

    std::coroutine_handle<> continuation_;
    std::exception_ptr error_;
    TaskState state_ = TaskState::Running;
    bool finished_ = false;
    bool detached_ = false;
    bool observed_ = false;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    void return_value(T value) {
        value_.emplace(std::move(value));
        SetSucceeded();
    }
    T& Value() {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { SetSucceeded(); }
    void Value() { RethrowIfFailed(); }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "qv::Task holds values, not references");

public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // False for a default-constructed, moved-from or forgotten Task.
    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    bool IsCompleted() const noexcept { return handle_ && handle_.promise().Finished(); }
    bool IsCompletedSuccessfully() const noexcept { return Is(detail::TaskState::Succeeded); }
    bool IsFaulted() const noexcept { return Is(detail::TaskState::Faulted); }
    bool IsCanceled() const noexcept { return Is(detail::TaskState::Canceled); }

    // Fire and forget: the task runs on and frees itself when it ends.
    void Forget() noexcept { Release(); }

    // The result of a completed task (a reference into the task for non-void
    // T); rethrows its exception, TaskCanceled for a cancelled task. Throws
    // std::logic_error while the task is pending or the Task is empty.
    decltype(auto) Result() {
        if (!IsCompleted()) throw std::logic_error("qv::Task::Result: the task has not completed");
        return handle_.promise().Value();
    }

    class Awaiter {
    public:
        explicit Awaiter(Handle handle) noexcept : handle_(handle) {}
        bool await_ready() const {
            if (!handle_ || handle_.promise().Finished()) return true;
            if (handle_.promise().HasContinuation()) {
                throw std::logic_error("qv::Task: the task is already awaited by another task");
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
            handle_.promise().SetContinuation(awaiting);
        }
        T await_resume() const {
            if (!handle_) throw std::logic_error("qv::Task: awaiting an empty task");
            if constexpr (std::is_void_v<T>) {
                handle_.promise().Value();
            } else {
                return std::move(handle_.promise().Value());
            }
        }

    private:
        Handle handle_;
    };

    // Awaiting moves a non-void result out of the task: await a task once.
    Awaiter operator co_await() const noexcept { return Awaiter(handle_); }

private:
    friend promise_type;
    explicit Task(Handle handle) noexcept : handle_(handle) {}

    bool Is(detail::TaskState state) const noexcept { return IsCompleted() && handle_.promise().State() == state; }
    void Release() noexcept {
        if (!handle_) return;
        if (handle_.promise().ReleaseOwner()) handle_.destroy();
        handle_ = nullptr;
    }

    Handle handle_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace qv
