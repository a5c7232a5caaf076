#include "bench/server_load.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>

namespace qv::bench {

namespace {

using Clock = std::chrono::steady_clock;

struct PlayerFigures {
    std::vector<double> latenciesMs;
    size_t failures = 0;
};

constexpr const char* FormType = "application/x-www-form-urlencoded";

void Play(const LoadPlan& plan, const std::string& body, Clock::time_point start, PlayerFigures& out) {
    httplib::Client client(plan.host, plan.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    // The first request opens the connection and is checked, before the clock.
    const auto first = client.Post(plan.path.c_str(), body, FormType);
    if (!first || first->status != 200 || (plan.check && !plan.check(first->body))) ++out.failures;
    std::this_thread::sleep_until(start);
    const Clock::time_point counted = start + plan.warmup;
    const Clock::time_point end = counted + plan.measure;
    out.latenciesMs.reserve(1 << 16);
    for (Clock::time_point sent = Clock::now(); sent < end; sent = Clock::now()) {
        const auto answer = client.Post(plan.path.c_str(), body, FormType);
        const Clock::time_point answered = Clock::now();
        if (!answer || answer->status != 200) {
            ++out.failures;
            continue;
        }
        if (sent >= counted && answered <= end) {
            out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(answered - sent).count());
        }
    }
}

}  // namespace

double LoadResult::LatencyMs(double q) const {
    if (latenciesMs.empty()) return 0.0;
    const double at = std::ceil(q * static_cast<double>(latenciesMs.size())) - 1.0;
    const size_t index = static_cast<size_t>(std::clamp(at, 0.0, static_cast<double>(latenciesMs.size() - 1)));
    return latenciesMs[index];
}

void LoadResult::Add(const LoadResult& other) {
    seconds += other.seconds;
    requests += other.requests;
    failures += other.failures;
    std::vector<double> merged;
    merged.reserve(latenciesMs.size() + other.latenciesMs.size());
    std::merge(latenciesMs.begin(), latenciesMs.end(), other.latenciesMs.begin(), other.latenciesMs.end(),
               std::back_inserter(merged));
    latenciesMs = std::move(merged);
}

std::string DataForm(const std::string& envelope) {
    return httplib::detail::params_to_query_str(httplib::Params{{"data", envelope}});
}

LoadResult RunLoad(const LoadPlan& plan) {
    std::vector<PlayerFigures> players(static_cast<size_t>(plan.clients));
    // Time for every player to connect and send its checked request.
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < players.size(); ++i) {
            std::string form = plan.form;
            form.append("&tempId=player").append(std::to_string(i));
            threads.emplace_back([&plan, form = std::move(form), start, &out = players[i]] { Play(plan, form, start, out); });
        }
    }
    LoadResult result;
    result.seconds = std::chrono::duration<double>(plan.measure).count();
    for (PlayerFigures& player : players) {
        result.failures += player.failures;
        result.latenciesMs.insert(result.latenciesMs.end(), player.latenciesMs.begin(), player.latenciesMs.end());
    }
    std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
    result.requests = result.latenciesMs.size();
    return result;
}

}  // namespace qv::bench
