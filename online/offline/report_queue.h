#pragma once
// The reports the game sends without waiting for an answer — plays, clears,
// ratings, likes — kept when the server cannot be reached and sent again,
// in the order they were made, once it answers. The queue lives in a file of
// the player's folder, so reports made offline survive the end of the run.
//
// A report the server refused (any answer but "Cannot connect") is not kept:
// sending it again would be refused again.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

#include "engine/task/task.h"
#include "online/client/server.h"

namespace qv {

class ReportQueue {
public:
    // The actions that may wait in the queue.
    static bool Queueable(std::string_view action);
    static constexpr size_t Capacity = 500;
    // How long the queue waits after a failed send before it tries again.
    static constexpr double RetrySeconds = 30.0;

    // `file` empty: kept in memory only. Reads what an earlier run kept.
    ReportQueue(Server& server, std::filesystem::path file);
    ~ReportQueue();
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    // Sends the report now, or after the ones still waiting.
    void Report(std::string action, Server::Fields fields);
    // The frame loop's time: a queue that failed tries again every RetrySeconds.
    void Advance(double seconds);
    // Sends the waiting reports, one at a time, until one cannot be sent.
    Task<> Flush();

    size_t Pending() const { return queue_.size(); }
    bool Flushing() const { return flushing_; }

private:
    struct Entry {
        std::string action;
        Server::Fields fields;
    };
    void Load();
    void Save() const;
    Task<> Run();

    Server& server_;
    std::filesystem::path file_;
    std::deque<Entry> queue_;
    bool flushing_ = false;
    double sinceFailure_ = 0.0;
    bool failed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
