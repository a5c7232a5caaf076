/*
 * Holds reports in a queue that is mirrored to a file and sends them one at a time, front first.
 * Report appends and saves, then starts a flush unless one is running; Run removes an entry only
 * after the server has answered. When the server is unreachable the rest stays put, and Advance
 * starts the next attempt. The flags flushing_ and failed_ decide which of these may start a send.
 */
#include "online/offline/report_queue.h"

#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/prefs/atomic_file.h"

namespace qv {

bool ReportQueue::Queueable(std::string_view action) {
    for (const char* a : {"PlayMap", "CompleteMap", "RateMap", "LikeMap", "LikeMapCancel", "PlayExpert",
                          "CompleteExpert"}) {
        if (action == a) return true;
    }
    return false;
}

ReportQueue::ReportQueue(Server& server, std::filesystem::path file) : server_(server), file_(std::move(file)) {
    Load();
    // Reports left by an earlier run count as a failed send, so Advance picks them up after
    // RetrySeconds; the constructor itself sends nothing.
    failed_ = !queue_.empty();
}

// Tells a Run still waiting for its answer that the queue is gone.
ReportQueue::~ReportQueue() { *alive_ = false; }

void ReportQueue::Load() {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json kept = nlohmann::json::parse(text.str(), nullptr, false);
    if (!kept.is_object() || !kept.contains("reports") || !kept["reports"].is_array()) {
        Log::Warning("online: the waiting reports cannot be read and are dropped");
        return;
    }
    for (const nlohmann::json& r : kept["reports"]) {
        // The action is checked again on loading, so an entry with an action that may not wait is
        // skipped while its neighbours are kept.
        if (!r.is_object() || !r.contains("action") || !r["action"].is_string() || !r.contains("fields") ||
            !r["fields"].is_object() || !Queueable(r["action"].get<std::string>())) {
            continue;
        }
        if (queue_.size() < Capacity) queue_.push_back({r["action"].get<std::string>(), Server::Fields(r["fields"])});
    }
}

void ReportQueue::Save() const {
    if (file_.empty()) return;
    nlohmann::ordered_json kept{{"reports", nlohmann::ordered_json::array()}};
    for (const Entry& e : queue_) kept["reports"].push_back({{"action", e.action}, {"fields", e.fields}});
    if (const std::string error = WriteFileAtomically(file_, kept.dump()); !error.empty()) {
        Log::Warning("online: the waiting reports cannot be kept: " + error);
    }
}

void ReportQueue::Report(std::string action, Server::Fields fields) {
    if (!Queueable(action)) {
        server_.SendAndForget(std::move(action), std::move(fields));
        return;
    }
    if (queue_.size() >= Capacity) {
        // The oldest goes: a queue this long has been offline for a long time.
        queue_.pop_front();
    }
    queue_.push_back({std::move(action), std::move(fields)});
    // Saved before the send starts, so the report is in the file while its answer is still
    // outstanding.
    Save();
    // A running flush needs no second one: its loop looks at the queue again after each answer and
    // reaches this entry.
    if (!flushing_) Flush().Forget();
}

void ReportQueue::Advance(double seconds) {
    if (!failed_ || flushing_ || queue_.empty()) return;
    sinceFailure_ += seconds;
    if (sinceFailure_ >= RetrySeconds) Flush().Forget();
}

Task<> ReportQueue::Flush() {
    if (flushing_) co_return;
    co_await Run();
}

Task<> ReportQueue::Run() {
    flushing_ = true;
    failed_ = false;
    sinceFailure_ = 0.0;
    // The coroutine's own share of the flag, which outlives the queue; the member could not be
    // read after destruction.
    const std::shared_ptr<bool> alive = alive_;
    while (!queue_.empty()) {
        // A copy, because Report can change the queue during the wait.
        const Entry next = queue_.front();
        const nlohmann::json answer = co_await server_.Send(next.action, next.fields);
        // Must come before any member is touched, since the queue may have been destroyed during
        // the wait.
        if (!*alive) co_return;
        if (Server::Unreachable(answer)) {
            failed_ = true;
            break;
        }
        // Sent (or refused for good): the next one.
        if (!queue_.empty()) queue_.pop_front();
        Save();
    }
    flushing_ = false;
}

}  // namespace qv
