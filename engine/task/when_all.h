#pragma once
// Waiting for several tasks at once ("when the catalogue and the world list
// are in ...").
#include <utility>
#include <vector>

#include "engine/task/task.h"

namespace qv::Tasks {

// Completes when every task has completed. If any faulted, rethrows the first
// fault in argument order; otherwise, if any was cancelled, ends cancelled.
Task<> WhenAll(std::vector<Task<>> tasks);

template <typename... Rest>
Task<> WhenAll(Task<> first, Rest... rest) {
    std::vector<Task<>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

}  // namespace qv::Tasks
