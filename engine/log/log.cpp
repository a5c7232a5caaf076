/*
 * Sends each log line that passes the level check to one place: the newest registered sink, or
 * standard error when there is none. LogCapture registers a sink in its constructor and removes it
 * in its destructor, so nested captures take over from one another and give way again.
 */
#include "engine/log/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace qv {

namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

// One log for the process: sessions on several threads write to it at once,
// so every access holds the lock (recursive: a sink may log).
struct LogState {
    std::recursive_mutex mutex;
    std::atomic<LogLevel> minLevel{LogLevel::Info};
    std::vector<SinkEntry> sinks;  // the newest capture receives the lines
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Off ranks above the other levels and so would pass any minimum; the second test keeps it
    // from being written as a line.
    if (level < state.minLevel.load() || level == LogLevel::Off) return;
    LogLine line{level, std::string(text)};
    const std::lock_guard<std::recursive_mutex> lock(state.mutex);
    if (!state.sinks.empty()) {
        // Runs with the lock held, so lines from other threads wait until the sink returns.
        state.sinks.back().sink(line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.text.c_str());
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }

int Log::PushSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard<std::recursive_mutex> lock(state.mutex);
    const int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::PopSink(int id) {
    const std::lock_guard<std::recursive_mutex> lock(State().mutex);
    auto& sinks = State().sinks;
    // Removal goes by id, so captures may end in any order; an unknown id changes nothing.
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

// lines_ is declared before id_, so it already exists when the sink is registered and lines can
// arrive.
LogCapture::LogCapture() : id_(Log::PushSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::PopSink(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace qv
