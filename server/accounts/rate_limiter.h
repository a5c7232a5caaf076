#pragma once
// Failed sign-ins counted per key (a nickname, a client address) over a
// sliding window. Kept in this process's memory: each server process counts
// its own, and a restart forgets them.
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qv::server::accounts {

class FailureCounter {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    FailureCounter(size_t limit, Clock::duration window, Now now = Clock::now);
    // True once `limit` failures of the key fall inside the window.
    bool Blocked(const std::string& key);
    void Fail(const std::string& key);
    void Forget(const std::string& key);

private:
    void Prune(std::deque<Clock::time_point>& times, Clock::time_point now) const;
    size_t limit_;
    Clock::duration window_;
    Now now_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> failures_;
    Clock::time_point nextSweep_{};
};

}  // namespace qv::server::accounts
