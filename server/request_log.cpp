#include "server/request_log.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qv::server {

namespace {

// Client-chosen texts (action names) are cut short in the log.
constexpr size_t MaxLoggedText = 64;

std::string Clip(std::string_view text) { return std::string(text.substr(0, MaxLoggedText)); }

}  // namespace

RequestLog::RequestLog()
    : sink_([](const std::string& line) {
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

RequestLog::RequestLog(Sink sink) : sink_(std::move(sink)) {}

std::string RequestLog::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void RequestLog::Request(const RequestRecord& record) {
    nlohmann::json line = {{"time", Now()},
                           {"address", Clip(record.address)},
                           {"endpoint", Clip(record.endpoint)},
                           {"action", Clip(record.action)},
                           {"http", record.http}};
    if (record.status) line["status"] = *record.status;
    if (record.milliseconds) line["ms"] = std::round(*record.milliseconds * 1000.0) / 1000.0;
    if (!record.fault.empty()) line["fault"] = std::string(record.fault.substr(0, 200));
    Write(line);
}

void RequestLog::Event(std::string_view event, const nlohmann::json& fields) {
    nlohmann::json line = {{"time", Now()}, {"event", std::string(event)}};
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    }
    Write(line);
}

void RequestLog::Write(const nlohmann::json& line) {
    // Clipping may split a UTF-8 sequence: replace rather than throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::lock_guard lock(mutex_);
    sink_(text);
}

}  // namespace qv::server
