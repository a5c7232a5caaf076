#pragma once
// A task completed by hand: a window that asks the player something hands out
// `source.Task()` and completes it with the choice.
//
// Any number of tasks from one source may be awaited by different tasks; each
// gets a copy of the result. The first TrySet* wins and resumes every waiting
// task synchronously, in the order they began waiting, before it returns.
// A source destroyed (or assigned over) while still pending completes as
// cancelled, so no task is left waiting on a source that is gone.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace qv {

template <typename T = void>
class CompletionSource {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    CompletionSource() : state_(std::make_shared<State>()) {}
    CompletionSource(CompletionSource&&) noexcept = default;
    CompletionSource& operator=(CompletionSource&& other) noexcept {
        if (this != &other) {
            Abandon();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;
    ~CompletionSource() { Abandon(); }

    // A task that completes with the source's outcome (at once if it has one).
    qv::Task<T> Task() const {
        if (!state_) throw std::logic_error("qv::CompletionSource::Task: moved-from source");
        return Await(state_);
    }

    bool TrySetResult() requires std::is_void_v<T> { return Complete(detail::TaskState::Succeeded, Value{}, nullptr); }
    bool TrySetResult(const Value& value) requires(!std::is_void_v<T>) {
        return Complete(detail::TaskState::Succeeded, value, nullptr);
    }
    bool TrySetResult(Value&& value) requires(!std::is_void_v<T>) {
        return Complete(detail::TaskState::Succeeded, std::move(value), nullptr);
    }
    bool TrySetCanceled() { return Complete(detail::TaskState::Canceled, std::nullopt, nullptr); }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("qv::CompletionSource::TrySetException: null exception");
        return Complete(detail::TaskState::Faulted, std::nullopt, std::move(error));
    }

    bool IsCompleted() const { return state_ && state_->outcome != detail::TaskState::Running; }

private:
    struct State {
        detail::TaskState outcome = detail::TaskState::Running;
        std::optional<Value> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    class Awaiter {
    public:
        explicit Awaiter(State& state) : state_(state) {}
        bool await_ready() const noexcept { return state_.outcome != detail::TaskState::Running; }
        void await_suspend(std::coroutine_handle<> handle) { state_.waiters.push_back(handle); }
        T await_resume() const {
            switch (state_.outcome) {
                case detail::TaskState::Canceled: throw TaskCanceled();
                case detail::TaskState::Faulted: std::rethrow_exception(state_.error);
                case detail::TaskState::Running:
                case detail::TaskState::Succeeded: break;
            }
            if constexpr (!std::is_void_v<T>) return *state_.value;
        }

    private:
        State& state_;
    };

    // The frame holds the state alive while it waits.
    static qv::Task<T> Await(std::shared_ptr<State> state) {
        if constexpr (std::is_void_v<T>) {
            co_await Awaiter(*state);
        } else {
            T result = co_await Awaiter(*state);
            co_return result;
        }
    }

    bool Complete(detail::TaskState outcome, std::optional<Value> value, std::exception_ptr error) {
        if (!state_ || state_->outcome != detail::TaskState::Running) return false;
        // A resumed task may destroy this source; keep the state for the walk.
        const std::shared_ptr<State> state = state_;
        state->outcome = outcome;
        state->value = std::move(value);
        state->error = std::move(error);
        std::vector<std::coroutine_handle<>> waiters = std::move(state->waiters);
        state->waiters.clear();
        for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
        return true;
    }

    void Abandon() noexcept {
        if (state_ && state_->outcome == detail::TaskState::Running) TrySetCanceled();
    }

    std::shared_ptr<State> state_;
};

}  // namespace qv
