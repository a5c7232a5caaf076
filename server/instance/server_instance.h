#pragma once
// A whole game server: construction opens the database, applies the
// migrations, imports the seed content into an empty store and expert list,
// builds every action and binds the listening socket (a free port when the
// settings ask for port 0). Run() serves on the caller's thread; Start()
// serves on a thread of the instance's own. Destruction stops serving and
// waits for the requests in flight.
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/accounts/accounts.h"
#include "server/game_server.h"
#include "server/request_log.h"
#include "server/server_settings.h"
#include "server/storage/database.h"

namespace qv::server {

struct InstanceOptions {
    // Sign-in limits and the cost of a password hash (tests make it cheap).
    accounts::AccountLimits accountLimits;
};

class ServerInstance {
public:
    // Throws (storage::DatabaseError, SettingsError, std::runtime_error) when
    // the database, the seed file or the address cannot be used. The log
    // outlives the instance.
    ServerInstance(ServerSettings settings, RequestLog& log, InstanceOptions options = {});
    ~ServerInstance();
    ServerInstance(const ServerInstance&) = delete;
    ServerInstance& operator=(const ServerInstance&) = delete;

    void Run();
    void Start();
    // Safe from any thread; Run() returns once the requests in flight are answered.
    void Stop();

    int Port() const { return port_; }
    // http://ADDRESS:PORT/quorvel/login: where a client logs in.
    std::string LoginUrl() const;
    const ServerSettings& Settings() const { return settings_; }
    storage::DatabasePool& Pool() { return *pool_; }
    // What the start did: settings (without secrets), port, migrations
    // applied, seed maps imported.
    const nlohmann::json& Started() const { return started_; }

private:
    ServerSettings settings_;
    std::unique_ptr<storage::DatabasePool> pool_;
    std::unique_ptr<accounts::Accounts> accounts_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
    nlohmann::json started_;
    int port_ = 0;
};

}  // namespace qv::server
