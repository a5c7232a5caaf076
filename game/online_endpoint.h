#pragma once
// Where the game's online calls go for one run: the login address given on
// the command line (--server) or in $QUORVEL_SERVER_URL, else a game server
// run inside this process, on a free loopback port, over the SQLite database
// in the data folder's server/ folder — so that the store, the expert list,
// accounts and cloud saves work on a machine with no server of its own.
#include <filesystem>
#include <memory>
#include <string>

namespace qv {

namespace server {
class RequestLog;
class ServerInstance;
}  // namespace server

struct OnlineEndpointOptions {
    // The given login address; empty: the environment, else embedded.
    std::string serverUrl;
    // The game's data folder (the embedded server keeps its own in server/);
    // empty: nothing is kept, and no server is embedded.
    std::filesystem::path dataDir;
    // The shipped data: the catalogue that uploaded routes are played with
    // and the seed maps of the first start.
    std::filesystem::path assetsDir;
};

class OnlineEndpoint {
public:
    // Never fails: a server that cannot start is logged, and the login
    // address is then empty (every call answers "Cannot connect").
    explicit OnlineEndpoint(const OnlineEndpointOptions& options);
    ~OnlineEndpoint();
    OnlineEndpoint(const OnlineEndpoint&) = delete;
    OnlineEndpoint& operator=(const OnlineEndpoint&) = delete;

    const std::string& LoginUrl() const { return loginUrl_; }
    bool Embedded() const { return server_ != nullptr; }

private:
    std::unique_ptr<server::RequestLog> log_;
    std::unique_ptr<server::ServerInstance> server_;
    std::string loginUrl_;
};

}  // namespace qv
