#include "server/accounts/rate_limiter.h"

namespace qv::server::accounts {

FailureCounter::FailureCounter(size_t limit, Clock::duration window, Now now)
    : limit_(limit), window_(window), now_(std::move(now)) {}

void FailureCounter::Prune(std::deque<Clock::time_point>& times, Clock::time_point now) const {
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
}

bool FailureCounter::Blocked(const std::string& key) {
    const std::lock_guard lock(mutex_);
    const auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    Prune(it->second, now_());
    return it->second.size() >= limit_;
}

void FailureCounter::Fail(const std::string& key) {
    const std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    // Keys whose failures all passed go away once a window, so that many
    // one-off names or addresses do not pile up.
    if (now >= nextSweep_) {
        for (auto it = failures_.begin(); it != failures_.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? failures_.erase(it) : std::next(it);
        }
        nextSweep_ = now + window_;
    }
    auto& times = failures_[key];
    Prune(times, now);
    times.push_back(now);
    // Only the last `limit` failures matter for the answer.
    while (times.size() > limit_) times.pop_front();
}

void FailureCounter::Forget(const std::string& key) {
    const std::lock_guard lock(mutex_);
    failures_.erase(key);
}

}  // namespace qv::server::accounts
