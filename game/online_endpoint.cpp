/*
 * Settles the login address once, in the constructor, where the first source that applies returns
 * early. A server is built only when neither address is given and a data folder is named; the
 * object then owns it.
 */
#include "game/online_endpoint.h"

#include <cstdlib>
#include <exception>

#include "engine/log/log.h"
#include "server/instance/server_instance.h"

namespace qv {

OnlineEndpoint::OnlineEndpoint(const OnlineEndpointOptions& options) {
    if (!options.serverUrl.empty()) {
        loginUrl_ = options.serverUrl;
        return;
    }
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("QUORVEL_SERVER_URL"); env != nullptr && env[0] != '\0') {
        loginUrl_ = env;
        return;
    }
    if (options.dataDir.empty()) {
        Log::Info("online: no data folder, so no game server runs inside the game");
        return;
    }
    // The embedded server's lines are for a developer's eyes only.
    log_ = std::make_unique<server::RequestLog>([](const std::string& line) { Log::Debug(line); });
    try {
        server::SettingsOverrides o;
        o.dataFolder = options.dataDir / "server";
        o.listenAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port, so the address is read only after Start().
        o.port = 0;
        if (!options.assetsDir.empty()) o.assetsFolder = options.assetsDir;
        // The operator's environment is for quorvel-server, not for the game.
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        server_ = std::make_unique<server::ServerInstance>(std::move(settings), *log_);
        server_->Start();
        loginUrl_ = server_->LoginUrl();
        Log::Infof("online: the game server runs inside the game at ", loginUrl_);
    } catch (const std::exception& e) {
        // Drops a server that was built but did not start, so Embedded() answers false.
        server_.reset();
        Log::Errorf("online: the game server inside the game cannot start: ", e.what());
    }
}

// Defined here because unique_ptr needs the complete server types to delete them. Members go in
// reverse order, so server_ ends before the log it was handed.
OnlineEndpoint::~OnlineEndpoint() = default;

}  // namespace qv
