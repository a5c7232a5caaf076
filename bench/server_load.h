#pragma once
// Load on a running game server: a number of players, each one thread with
// its own keep-alive connection, posting back to back for a while. With
// several request forms the players take them in short turns, all players
// the same form at the same time, so that each form meets the same load on a
// shared machine. Requests of a short warm-up, and those that straddle the
// end of a turn, are left out of the figures; the rest give requests per
// second and the spread of their latencies, per form.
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
    // The forms, URL-encoded once ("data=..."); each player sends them with
    // its own "tempId" appended.
    std::vector<std::string> forms;
    int clients = 16;
    std::chrono::milliseconds warmup{100};
    // Measured time in all, and the length of one turn of one form.
    std::chrono::milliseconds measure{1500};
    std::chrono::milliseconds turn{100};
    // Checks the body of each player's first answer to each form; a false
    // counts as a failure of that form.
    std::function<bool(size_t form, const std::string& body)> check;
};

struct LoadResult {
    double seconds = 0;       // the form's share of the measured time
    size_t requests = 0;      // answered inside its turns
    size_t failures = 0;      // transport errors, non-200 answers, failed checks (whole run)
    std::vector<double> latenciesMs;  // of the requests counted, sorted

    double RequestsPerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0.0; }
    // The latency at quantile q (0..1); 0 without requests.
    double LatencyMs(double q) const;
};

// One result per form of the plan.
std::vector<LoadResult> RunLoad(const LoadPlan& plan);

// The form with the request envelope as its "data" field, URL-encoded.
std::string DataForm(const std::string& envelope);

}  // namespace qv::bench
