/*
 * Awaits the tasks one after another in argument order, holding back what each throws until the
 * last has finished, so an early failure does not leave later ones unawaited.
 */
#include "engine/task/when_all.h"

#include <exception>

namespace qv::Tasks {

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr fault;
    std::exception_ptr cancellation;
    for (Task<>& task : tasks) {
        try {
            co_await task;
        } catch (const TaskCanceled&) {
            if (!cancellation) cancellation = std::current_exception();
        } catch (...) {
            if (!fault) fault = std::current_exception();
        }
    }
    if (fault) std::rethrow_exception(fault);
    if (cancellation) std::rethrow_exception(cancellation);
}

}  // namespace qv::Tasks
