#pragma once
// The game server's HTTP front. Two endpoints, both POST with the form
// fields "data" (the Base64 envelope) and "tempId" (the client's per-run id),
// URL-encoded or multipart:
//   /quorvel/login  scrambled with the login key; only the "Login" action
//   /api            scrambled with the API key the login answer hands out
// Answers are plain JSON objects with HTTP status 200; a request that cannot
// be read gets 400 (bad envelope, no "data" field), a body over the cap 413,
// both with a JSON message. Keep-alive connections, no Nagle delay.
#include <atomic>
#include <memory>
#include <string>

#include "server/action_table.h"
#include "server/request_log.h"
#include "server/server_settings.h"

namespace qv::server {

inline constexpr const char* LoginPath = "/quorvel/login";
inline constexpr const char* ApiPath = "/api";
// The client version the "Login" action accepts; others must update.
inline constexpr int ProtocolVersion = 1;

class GameServer {
public:
    // apiActions: everything served on /api. The log outlives the server.
    GameServer(ServerSettings settings, ActionTable apiActions, RequestLog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the listening socket and returns its port (a free one when the
    // settings ask for port 0). Throws std::runtime_error when it cannot.
    int Bind();
    // Serves until Stop(); returns once the requests in flight are answered.
    void Run();
    // Stops accepting and lets Run() finish; safe from any thread, before,
    // during or after Run().
    void Stop();

    int Port() const { return port_; }
    // The API address the login answer announces.
    std::string ApiUrl() const;
    const ServerSettings& Settings() const { return settings_; }

private:
    struct Impl;
    ServerSettings settings_;
    RequestLog& log_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> running_{false};
};

// The login endpoint's table: "Login" with {"version": integer}.
ActionTable LoginActions(const GameServer& server);

}  // namespace qv::server
