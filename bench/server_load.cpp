/*
 * Drives the load with one thread per player and merges what they saw into one result per form.
 * RunLoad hands each player its own bodies and its own row of results, so the threads write
 * without locks, and one common start time. From that time each Play works out the current turn by
 * the clock alone, which keeps the players on the same form without any signalling.
 */
#include "bench/server_load.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace qv::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* FormType = "application/x-www-form-urlencoded";

void Play(const LoadPlan& plan, const std::vector<std::string>& bodies, Clock::time_point start,
          std::vector<LoadResult>& out) {
    httplib::Client client(plan.host, plan.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    // The first request of each form opens the connection and is checked, before the clock.
    for (size_t f = 0; f < bodies.size(); ++f) {
        const auto first = client.Post(plan.path.c_str(), bodies[f], FormType);
        if (!first || first->status != 200 || (plan.check && !plan.check(f, first->body))) ++out[f].failures;
    }
    // Returns at once if the checked requests ran past the start; such a player simply joins late.
    std::this_thread::sleep_until(start);
    const Clock::time_point counted = start + plan.warmup;
    const Clock::time_point end = counted + plan.measure;
    // The turn a moment falls in, or -1 during warm-up. With turns of 100 ms, 250 ms into the
    // measured time is turn 2.
    const auto turnOf = [&](Clock::time_point t) -> int64_t {
        return t < counted ? -1 : (t - counted) / plan.turn;
    };
    for (Clock::time_point sent = Clock::now(); sent < end; sent = Clock::now()) {
        const int64_t turn = turnOf(sent);
        const size_t form = turn < 0 ? 0 : static_cast<size_t>(turn) % bodies.size();
        const auto answer = client.Post(plan.path.c_str(), bodies[form], FormType);
        const Clock::time_point answered = Clock::now();
        if (!answer || answer->status != 200) {
            ++out[form].failures;
            continue;
        }
        // A request sent at 390 ms and answered at 405 ms spans turns 3 and 4 and is dropped. The
        // test against end matters when the last turn is cut short.
        if (turn >= 0 && turnOf(answered) == turn && answered <= end) {
            out[form].latenciesMs.push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
        }
    }
}

}  // namespace

// Nearest rank on the sorted list: q = 0.5 of 5 samples gives ceil(2.5) - 1 = 2, the third. For q
// = 0 the rank is -1, which the clamp raises to 0.
double LoadResult::LatencyMs(double q) const {
    if (latenciesMs.empty()) return 0.0;
    const double at = std::ceil(q * static_cast<double>(latenciesMs.size())) - 1.0;
    const size_t index = static_cast<size_t>(std::clamp(at, 0.0, static_cast<double>(latenciesMs.size() - 1)));
    return latenciesMs[index];
}

std::string DataForm(const std::string& envelope) {
    return httplib::detail::params_to_query_str(httplib::Params{{"data", envelope}});
}

std::vector<LoadResult> RunLoad(const LoadPlan& plan) {
    const size_t forms = plan.forms.size();
    std::vector<std::vector<LoadResult>> players(static_cast<size_t>(plan.clients), std::vector<LoadResult>(forms));
    // Time for every player to connect and send its checked requests.
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
    {
        // The jthreads join when this block closes, so the rows are complete before the merge
        // reads them.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < players.size(); ++i) {
            std::vector<std::string> bodies;
            for (const std::string& form : plan.forms) {
                std::string body = form;
                body.append("&tempId=player").append(std::to_string(i));
                bodies.push_back(std::move(body));
            }
            threads.emplace_back([&plan, bodies = std::move(bodies), start, &out = players[i]] {
                Play(plan, bodies, start, out);
            });
        }
    }
    std::vector<LoadResult> results(forms);
    for (size_t f = 0; f < forms; ++f) {
        LoadResult& result = results[f];
        // Turns go round the forms: each has its share of the measured time.
        const int64_t turns = plan.measure / plan.turn;
        // The first forms take the leftover turns: 1500 ms in turns of 100 ms is 15 turns, so of
        // two forms the first gets 8 and the second 7.
        const int64_t mine = turns / static_cast<int64_t>(forms) + (static_cast<int64_t>(f) < turns % static_cast<int64_t>(forms) ? 1 : 0);
        result.seconds = std::chrono::duration<double>(plan.turn).count() * static_cast<double>(mine);
        for (std::vector<LoadResult>& player : players) {
            result.failures += player[f].failures;
            result.latenciesMs.insert(result.latenciesMs.end(), player[f].latenciesMs.begin(),
                                      player[f].latenciesMs.end());
        }
        std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
        result.requests = result.latenciesMs.size();
    }
    return results;
}

}  // namespace qv::bench
