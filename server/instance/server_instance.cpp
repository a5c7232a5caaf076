/*
 * Puts a running game server together from its settings and owns its parts until destruction. The
 * constructor does the work in dependency order: pool, migrations, seed imports, accounts, action
 * table, then the socket, and it records the results for Started(). Run() and Start() serve
 * through the same GameServer, one on the caller's thread and one on thread_; Stop() ends either.
 * The actions hold references into the pool and accounts_, which is why server_ is declared after
 * both and destroyed before them.
 */
#include "server/instance/server_instance.h"

#include "server/cloud/cloud.h"
#include "server/editor/editor.h"
#include "server/expert/expert.h"
#include "server/notes/patch_notes.h"
#include "server/storage/migrations.h"
#include "server/store/store.h"

namespace qv::server {

ServerInstance::ServerInstance(ServerSettings settings, RequestLog& log, InstanceOptions options)
    : settings_(std::move(settings)) {
    pool_ = storage::OpenPool(settings_.dbUrl, settings_.threads);
    // The tables must exist before the two seed imports below write to them.
    const int migrated = storage::Migrate(*pool_->Acquire());
    const std::filesystem::path seedFile = settings_.SeedFile();
    const int expertSeed = expert::ImportExpertSeed(*pool_->Acquire(), seedFile);
    const int storeSeed = store::ImportSeedStoreMaps(*pool_->Acquire(), seedFile);

    accounts_ = std::make_unique<accounts::Accounts>(*pool_, accounts::NicknameRules::Load(settings_.dataFolder),
                                                     options.accountLimits);
    ActionTable api;
    accounts::AddAccountActions(api, *accounts_);
    const records::RecordOptions records{settings_.assetsFolder.string()};
    store::AddStoreActions(api, *pool_, records);
    editor::AddEditorActions(api, *pool_, {settings_.assetsFolder.string()});
    expert::AddExpertActions(api, *pool_, records);
    records::AddRecordActions(api, *pool_);
    cloud::AddCloudActions(api, *pool_);
    notes::AddPatchNotesActions(api, *pool_);

    // settings_ is passed by name, not moved, because Describe() and LoginUrl() still read it
    // later.
    server_ = std::make_unique<GameServer>(settings_, std::move(api), log);
    port_ = server_->Bind();
    started_ = settings_.Describe();
    started_["port"] = port_;
    started_["migrationsApplied"] = migrated;
    started_["expertSeedMaps"] = expertSeed;
    started_["storeMapsSeeded"] = storeSeed;
}

ServerInstance::~ServerInstance() {
    // Stop() has to come first: Run() on thread_ returns only after it, so joining earlier would
    // wait forever.
    Stop();
    if (thread_.joinable()) thread_.join();
}

void ServerInstance::Run() { server_->Run(); }

void ServerInstance::Start() {
    // A second Start() does nothing, since assigning over a joinable thread would terminate the
    // process. thread_ stays joinable until the destructor, so Start() after Stop() does not serve
    // again.
    if (!thread_.joinable()) thread_ = std::thread([this] { server_->Run(); });
}

void ServerInstance::Stop() { server_->Stop(); }

std::string ServerInstance::LoginUrl() const {
    // The address this process listens on; a wildcard one is reached on loopback.
    std::string host = settings_.listenAddress;
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host == "::") host = "::1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    std::string url = "http://";
    url.append(host).append(":").append(std::to_string(port_)).append(LoginPath);
    return url;
}

}  // namespace qv::server
