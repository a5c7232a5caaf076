#include "server/game_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "online/envelope.h"

namespace qv::server {

namespace {

// Idle keep-alive connections are closed after this many seconds; a
// shutdown waits for them at most this long.
constexpr time_t KeepAliveSeconds = 5;
constexpr size_t KeepAliveRequests = 100000;
constexpr size_t MaxTempIdLength = 64;

using nlohmann::json;

std::string LibraryText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// A text as the library writes it: quoted as it stands when it is plain
// printable ASCII without quotes or backslashes, else by the library.
void AppendText(const std::string& text, std::string& out) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            out.append(LibraryText(json(text)));
            return;
        }
    }
    out.push_back('"');
    out.append(text);
    out.push_back('"');
}

template <typename Integer>
void AppendInteger(Integer value, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// The answer's text, byte for byte what the library's compact dump (with
// bad UTF-8 replaced) writes, only quicker over what answers are made of:
// objects, arrays, plain texts and integers. A list of maps is a few
// kilobytes of those; anything else (numbers with a fraction) is written by
// the library itself.
void AppendJson(const json& value, std::string& out) {
    switch (value.type()) {
    case json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, item] : value.get_ref<const json::object_t&>()) {
            if (!first) out.push_back(',');
            first = false;
            AppendText(key, out);
            out.push_back(':');
            AppendJson(item, out);
        }
        out.push_back('}');
        return;
    }
    case json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const json& item : value.get_ref<const json::array_t&>()) {
            if (!first) out.push_back(',');
            first = false;
            AppendJson(item, out);
        }
        out.push_back(']');
        return;
    }
    case json::value_t::string:
        AppendText(value.get_ref<const std::string&>(), out);
        return;
    case json::value_t::number_integer:
        AppendInteger(value.get<json::number_integer_t>(), out);
        return;
    case json::value_t::number_unsigned:
        AppendInteger(value.get<json::number_unsigned_t>(), out);
        return;
    case json::value_t::boolean:
        out.append(value.get<bool>() ? "true" : "false");
        return;
    case json::value_t::null:
        out.append("null");
        return;
    default:
        out.append(LibraryText(value));
        return;
    }
}

void AnswerJson(httplib::Response& res, int http, const json& answer) {
    res.status = http;
    std::string text;
    text.reserve(256);
    AppendJson(answer, text);
    res.body = std::move(text);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", "application/json");
}

// The form field as sent, from either encoding.
std::optional<std::string> FormField(const httplib::Request& req, const char* name) {
    if (req.is_multipart_form_data()) {
        if (!req.has_file(name)) return std::nullopt;
        return req.get_file_value(name).content;
    }
    if (!req.has_param(name)) return std::nullopt;
    return req.get_param_value(name);
}

}  // namespace

struct GameServer::Impl {
    httplib::Server http;
    ActionTable loginActions;
    ActionTable apiActions;
};

GameServer::GameServer(ServerSettings settings, ActionTable apiActions, RequestLog& log)
    : settings_(std::move(settings)), log_(log), impl_(std::make_unique<Impl>()) {
    impl_->apiActions = std::move(apiActions);
    impl_->loginActions = LoginActions(*this);

    httplib::Server& http = impl_->http;
    const size_t threads = settings_.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // A restart may take the port over from connections still closing, but
    // never share it with a running server (the library's default also sets
    // SO_REUSEPORT, which lets a second server listen on the same port).
    http.set_socket_options([](socket_t sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(KeepAliveRequests);
    http.set_keep_alive_timeout(KeepAliveSeconds);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_payload_max_length(settings_.maxBodyBytes);

    const auto route = [this](const ActionTable& table, const std::string& key, const char* endpoint) {
        return [this, &table, &key, endpoint](const httplib::Request& req, httplib::Response& res) {
            const auto start = std::chrono::steady_clock::now();
            RequestRecord record{req.remote_addr, endpoint, {}, 400, std::nullopt, std::nullopt, {}};
            ActionOutcome outcome;
            std::optional<std::string> data = FormField(req, "data");
            if (!data) {
                AnswerJson(res, 400, {{"status", 1}, {"message", "MissingData"}});
                record.status = 1;
            } else {
                // Base64 has no spaces: a '+' sent unescaped in a URL-encoded
                // form arrives as one.
                if (!req.is_multipart_form_data()) {
                    for (char& c : *data) {
                        if (c == ' ') c = '+';
                    }
                }
                std::string tempId = FormField(req, "tempId").value_or("");
                if (tempId.size() > MaxTempIdLength) tempId.resize(MaxTempIdLength);
                DecodedRequest decoded = DecodeRequest(*data, key);
                if (!decoded) {
                    AnswerJson(res, 400,
                               {{"status", 1}, {"message", "BadEnvelope"}, {"reason", EnvelopeErrorName(decoded.error)}});
                    record.status = 1;
                } else {
                    outcome = table.Dispatch(decoded.request, req.remote_addr, tempId);
                    AnswerJson(res, 200, outcome.answer);
                    record.http = 200;
                    record.action = outcome.action;
                    record.status = outcome.status;
                    record.fault = outcome.fault;
                }
            }
            record.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            log_.Request(record);
        };
    };
    http.Post(LoginPath, route(impl_->loginActions, settings_.loginKey, LoginPath));
    http.Post(ApiPath, route(impl_->apiActions, settings_.apiKey, ApiPath));

    // What never reached a route (a body over the cap, an unknown path or
    // method) still answers JSON; the routes' own answers pass untouched.
    const httplib::Server::HandlerWithResponse onError = [this](const httplib::Request& req,
                                                                 httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        nlohmann::json answer;
        if (res.status == 413) {
            answer = Refusal("TooLargeDataSize");
        } else if (res.status == 404) {
            answer = {{"status", 1}, {"message", "NotFound"}};
        } else {
            answer = {{"status", 1}, {"message", "BadRequest"}};
        }
        res.set_content(answer.dump(), "application/json");
        log_.Request({req.remote_addr, req.path, {}, res.status, answer["status"].get<int>(), std::nullopt, {}});
        return httplib::Server::HandlerResponse::Handled;
    };
    http.set_error_handler(onError);
    // The routes catch everything themselves; this is the last guard, and
    // it still answers 200 with a status rather than a 500.
    http.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown exception";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        AnswerJson(res, 200, {{"status", -1}, {"message", "ServerError"}});
        log_.Request({req.remote_addr, req.path, {}, 200, -1, std::nullopt, what});
    });
}

GameServer::~GameServer() { Stop(); }

int GameServer::Bind() {
    httplib::Server& http = impl_->http;
    if (settings_.port == 0) {
        port_ = http.bind_to_any_port(settings_.listenAddress);
        if (port_ <= 0) throw std::runtime_error("cannot listen on " + settings_.listenAddress);
    } else {
        if (!http.bind_to_port(settings_.listenAddress, settings_.port)) {
            throw std::runtime_error("cannot listen on " + settings_.listenAddress + ":" + std::to_string(settings_.port));
        }
        port_ = settings_.port;
    }
    return port_;
}

void GameServer::Run() {
    running_ = true;
    if (!stopRequested_) impl_->http.listen_after_bind();
    running_ = false;
}

void GameServer::Stop() {
    stopRequested_ = true;
    // Run() may be between its check and the listening loop: wait until the
    // loop runs (so that stopping reaches it) or Run() has returned.
    while (running_ && !impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->http.stop();
}

std::string GameServer::ApiUrl() const { return settings_.ApiUrl(port_); }

ActionTable LoginActions(const GameServer& server) {
    ActionTable table;
    table.Add("Login", {{"version", FieldType::Integer}}, [&server](const ActionCall& call) -> nlohmann::json {
        if (call.Integer("version") != ProtocolVersion) return Refusal("UpdateRequired");
        return {{"status", 0}, {"key", server.Settings().apiKey}, {"url", server.ApiUrl()}};
    });
    return table;
}

}  // namespace qv::server
