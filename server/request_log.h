#pragma once
// The server's structured log: one JSON line per request, and one per
// start-up, shutdown or fault event, on standard error unless a sink is
// given. A request line holds the time, the client's address, the endpoint,
// the action, the HTTP status, the answer's status and the milliseconds it
// took; never the request's data, its fields, tokens, passwords or keys.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::server {

struct RequestRecord {
    std::string_view address;
    std::string_view endpoint;
    std::string_view action;  // empty when the request never named one
    int http = 200;
    std::optional<int> status;  // the answer's "status"
    std::optional<double> milliseconds;
    std::string_view fault;  // what went wrong inside the server, if anything
};

class RequestLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    RequestLog();  // standard error
    explicit RequestLog(Sink sink);

    void Request(const RequestRecord& record);
    // {"time":..., "event": event, ...fields}
    void Event(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    // "2027-01-03T00:14:03.123Z"
    static std::string Now();

private:
    void Write(const nlohmann::json& line);

    Sink sink_;
    std::mutex mutex_;
};

}  // namespace qv::server
