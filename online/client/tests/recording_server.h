#pragma once
// A small HTTP server of the test's own on a free loopback port: it records
// every request (path, form fields and raw body, whether it came as multipart, the
// unscrambled request text) and answers through a handler the test sets.
// By default it plays the game server's login exchange: the login endpoint
// answers a key and its own /api address, /api answers {"status":0}.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "mapdata/base64.h"
#include "online/envelope.h"
#include "online/md5.h"

namespace qv::test {

struct RecordedRequest {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;  // by name
    std::string body;  // as it arrived (URL-encoded forms)
    bool multipart = false;
    int remotePort = 0;        // the client's end of the connection
    std::string text;          // the unscrambled request text
    nlohmann::json request;    // the same, parsed (null when unreadable)

    std::string Field(const std::string& name) const {
        for (const auto& [key, value] : fields) {
            if (key == name) return value;
        }
        return {};
    }
};

class RecordingServer {
public:
    static constexpr const char* ApiKey = "0123456789abcdef0123456789abcdef";

    using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

    RecordingServer() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            RecordedRequest recorded = Record(request);
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(recorded);
                handler = handler_;
            }
            if (handler) {
                handler(recorded, response);
            } else {
                Default(recorded, response);
            }
        });
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Connections wait in the bound socket's queue until it listens;
        // stop() only ends a server that is already listening.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        server_.stop();
        thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string LoginUrl() const { return Url("/quorvel/login"); }

    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // The default answers: a login hands out ApiKey and this server's /api.
    void Default(const RecordedRequest& request, httplib::Response& response) const {
        nlohmann::json answer = {{"status", 0}};
        if (request.path == "/quorvel/login") {
            answer["key"] = ApiKey;
            answer["url"] = Url("/api");
        }
        response.set_content(answer.dump(), "application/json");
    }

private:
    RecordedRequest Record(const httplib::Request& request) const {
        RecordedRequest recorded;
        recorded.path = request.path;
        recorded.multipart = request.is_multipart_form_data();
        recorded.body = request.body;
        recorded.remotePort = request.remote_port;
        if (recorded.multipart) {
            for (const auto& [name, file] : request.files) recorded.fields.emplace_back(name, file.content);
        } else {
            for (const auto& [name, value] : request.params) recorded.fields.emplace_back(name, value);
        }
        const std::string key = request.path == "/quorvel/login" ? Md5Hex("quorvel-desktop") : ApiKey;
        if (auto bytes = Base64::Decode(recorded.Field("data"))) {
            Xor(*bytes, key);
            recorded.text.assign(bytes->begin(), bytes->end());
            recorded.request = nlohmann::json::parse(recorded.text, nullptr, false);
        }
        return recorded;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    Handler handler_;
};

}  // namespace qv::test
