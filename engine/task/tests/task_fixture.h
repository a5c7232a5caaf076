#pragma once
// A fresh clock and scheduler per test, driven in headless iterations: one
// frame of one fixed step, then that step's end-of-step continuations.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/time/frame_driver.h"
#include "engine/time/time.h"

namespace qv::testing {

class TaskFixture : public ::testing::Test {
protected:
    TaskFixture() {
        driver.OnFrame = [this](const Time& t) { scheduler.RunFrame(t); };
        driver.OnStep = [this](const Time&) { scheduler.RunEndOfStep(); };
    }

    void Run(int iterations) { driver.Run(iterations); }

    Time time;
    TaskScheduler scheduler;
    TaskScheduler::Scope scope{scheduler};
    FrameDriver driver{time};
};

// Counts live instances: RAII objects inside tasks show that unwinding ran.
struct Alive {
    explicit Alive(int& count) : count_(count) { ++count_; }
    ~Alive() { --count_; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;

private:
    int& count_;
};

// Collects what reaches the unobserved-error handler while alive.
class UnobservedErrors {
public:
    UnobservedErrors() {
        previous_ = SetUnobservedErrorHandler([this](std::exception_ptr e) { errors_.push_back(e); });
    }
    ~UnobservedErrors() { SetUnobservedErrorHandler(std::move(previous_)); }
    UnobservedErrors(const UnobservedErrors&) = delete;
    UnobservedErrors& operator=(const UnobservedErrors&) = delete;

    size_t Count() const { return errors_.size(); }
    // The message of the i-th error.
    std::string Message(size_t i) const {
        try {
            std::rethrow_exception(errors_.at(i));
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }

private:
    std::vector<std::exception_ptr> errors_;
    UnobservedErrorHandler previous_;
};

}  // namespace qv::testing
