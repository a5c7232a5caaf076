// Per-step cost of the task scheduler: 1,000 tasks each waiting for the end of
// the next physics step, resumed and waiting again, once per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"
#include "engine/time/time.h"

namespace {

qv::Task<> StepForever(qv::CancellationToken token, int64_t& resumes) {
    for (;;) {
        co_await qv::Tasks::NextStep(token);
        ++resumes;
    }
}

qv::Task<> FrameForever(qv::CancellationToken token, int64_t& resumes) {
    for (;;) {
        co_await qv::Tasks::NextFrame(token);
        ++resumes;
    }
}

// One RunEndOfStep with state.range(0) waiting tasks: each is resumed and
// queues its next wait.
void BM_NextStepCycle(benchmark::State& state) {
    qv::TaskScheduler scheduler;
    qv::TaskScheduler::Scope scope(scheduler);
    qv::CancellationSource source;
    int64_t resumes = 0;
    std::vector<qv::Task<>> tasks;
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i) tasks.push_back(StepForever(source.Token(), resumes));

    for (auto _ : state) scheduler.RunEndOfStep();

    if (resumes != count * static_cast<int64_t>(state.iterations())) state.SkipWithError("lost a resume");
    state.SetItemsProcessed(resumes);
    state.counters["tasks"] = static_cast<double>(count);
    source.Cancel();
    scheduler.RunEndOfStep();  // every task unwinds and frees its frame
}
BENCHMARK(BM_NextStepCycle)->Arg(1000);

// The same for frame waits, which are polled through the frame queue.
void BM_NextFrameCycle(benchmark::State& state) {
    qv::TaskScheduler scheduler;
    qv::TaskScheduler::Scope scope(scheduler);
    qv::CancellationSource source;
    qv::Time time;
    int64_t resumes = 0;
    std::vector<qv::Task<>> tasks;
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i) tasks.push_back(FrameForever(source.Token(), resumes));

    for (auto _ : state) {
        time.BeginFrame(qv::Time::DefaultFixedDeltaTime);
        scheduler.RunFrame(time);
    }

    state.SetItemsProcessed(resumes);
    source.Cancel();
    scheduler.RunFrame(time);
}
BENCHMARK(BM_NextFrameCycle)->Arg(1000);

// Starting a task that waits one step, and finishing it: the cost of a
// short-lived timer.
void BM_SpawnWaitFinish(benchmark::State& state) {
    qv::TaskScheduler scheduler;
    qv::TaskScheduler::Scope scope(scheduler);
    int64_t resumes = 0;
    auto once = [](int64_t& n) -> qv::Task<> {
        co_await qv::Tasks::NextStep();
        ++n;
    };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) once(resumes).Forget();
        scheduler.RunEndOfStep();
    }
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_SpawnWaitFinish);

}  // namespace
