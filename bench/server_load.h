#pragma once
// Load on a running game server: a number of players, each one thread with
// its own keep-alive connection, posting one request form back to back for a
// while. Requests of a short warm-up are left out of the figures; the rest
// give requests per second and the spread of their latencies.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qv::bench {

struct LoadPlan {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string path;
    // The form, URL-encoded once ("data=..."); each player sends it with
    // its own "tempId" appended.
    std::string form;
    int clients = 16;
    std::chrono::milliseconds warmup{100};
    std::chrono::milliseconds measure{1500};
    // Checks the body of each player's first answer; a false counts as a failure.
    std::function<bool(const std::string& body)> check;
};

struct LoadResult {
    double seconds = 0;       // the measured window
    size_t requests = 0;      // answered inside it
    size_t failures = 0;      // transport errors, non-200 answers, failed checks (whole run)
    std::vector<double> latenciesMs;  // of the requests inside the window, sorted

    double RequestsPerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0.0; }
    // The latency at quantile q (0..1); 0 without requests.
    double LatencyMs(double q) const;
    // Another run of the same plan added in: its window, requests and latencies.
    void Add(const LoadResult& other);
};

LoadResult RunLoad(const LoadPlan& plan);

// The form with the request envelope as its "data" field, URL-encoded.
std::string DataForm(const std::string& envelope);

}  // namespace qv::bench
