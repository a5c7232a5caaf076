#pragma once
// The frame loop of a test, as the game pumps it: each iteration waits a
// little for the network, polls the HTTP client and runs the scheduler's
// frame, until the awaited task completes or the iteration cap is reached.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <utility>

#include "engine/prefs/prefs.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/time/time.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"

namespace qv::test {

struct ClientOptions {
    ServerAddress address;
    HttpSettings http;
    std::filesystem::path prefsFile;  // empty: preferences in memory only
};

class ClientLoop {
public:
    explicit ClientLoop(ClientOptions options = {})
        : prefs(options.prefsFile.empty() ? Prefs() : Prefs(options.prefsFile)),
          http(options.http),
          server(http, prefs, std::move(options.address)) {}

    // Runs frames until `task` completes; false when the cap was reached first.
    template <typename T>
    bool RunUntil(const Task<T>& task, int maxFrames = 4000) {
        for (int frame = 0; frame < maxFrames && !task.IsCompleted(); ++frame) Frame();
        return task.IsCompleted();
    }

    template <typename T>
    T Await(Task<T> task, int maxFrames = 4000) {
        if (!RunUntil(task, maxFrames)) {
            ADD_FAILURE() << "the task did not complete within " << maxFrames << " frames";
            return T{};
        }
        return task.Result();
    }

    // Runs frames until nothing is in flight any more.
    void Drain(int maxFrames = 4000) {
        for (int frame = 0; frame < maxFrames && http.InFlight() > 0; ++frame) Frame();
        EXPECT_EQ(http.InFlight(), 0u);
    }

    void Frame() {
        http.Wait(std::chrono::milliseconds(5));
        http.Poll();
        time.BeginFrame(1.0 / 60.0);
        scheduler.RunFrame(time);
    }

    Time time;
    TaskScheduler scheduler;
    TaskScheduler::Scope scope{scheduler};
    Prefs prefs;
    CurlHttpClient http;
    Server server;
};

}  // namespace qv::test
