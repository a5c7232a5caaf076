#pragma once
// A game server on loopback over a database of the test's own (a file in
// its folder, or a schema of the test run's PostgreSQL cluster), serving the
// account actions and the ones a test adds; requests go through real HTTP
// with the client's envelope.
#include <httplib.h>

#include "server/tests/envelope_form.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "online/envelope.h"
#include "server/accounts/accounts.h"
#include "server/game_server.h"
#include "server/storage/migrations.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server::test {

class ApiServer {
public:
    using AddActions = std::function<void(ActionTable&, storage::DatabasePool&)>;
    // `workers`: request workers, and connections in the pool.
    explicit ApiServer(const AddActions& add, size_t workers = 2) : log_([](const std::string&) {}) {
        SettingsOverrides o;
        o.dataFolder = temp_.Path();
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.dbUrl = database_.Url();
        o.port = 0;
        ServerSettings settings = LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = workers;
        pool_ = storage::OpenPool(settings.dbUrl, workers);
        storage::Migrate(*pool_->Acquire());
        accounts::AccountLimits limits;
        limits.passwordCost = accounts::PasswordCost::Cheapest();
        accounts_ =
            std::make_unique<accounts::Accounts>(*pool_, accounts::NicknameRules::Load(temp_.Path()), limits);
        ActionTable api;
        accounts::AddAccountActions(api, *accounts_);
        add(api, *pool_);
        server_ = std::make_unique<GameServer>(settings, std::move(api), log_);
        server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~ApiServer() {
        server_->Stop();
        thread_.join();
    }

    nlohmann::json Call(const std::string& action, nlohmann::json fields = nlohmann::json::object(),
                        const std::string& userToken = "") {
        fields["action"] = action;
        fields["userToken"] = userToken;
        fields["platform"] = "android";
        httplib::Client client("127.0.0.1", server_->Port());
        const std::string data = EncodeRequest(fields, server_->Settings().apiKey);
        // Like the game: a form field over 256 characters goes as multipart.
        const auto result =
            data.size() > 256 ? client.Post(ApiPath, qv::server::test::EnvelopeForm(data))
                              : client.Post(ApiPath, httplib::Params{{"data", data}, {"tempId", "t"}});
        if (!result || result->status != 200) return nullptr;
        return nlohmann::json::parse(result->body);
    }
    // A new account's user token.
    std::string SignUp(const std::string& nick) {
        return Call("SignUp", {{"nick", nick}, {"password", "pw"}}).value("userToken", "");
    }
    std::string Guest() { return Call("GuestSignIn").value("guestToken", ""); }

    storage::DatabasePool& Pool() { return *pool_; }
    const std::filesystem::path& Folder() const { return temp_.Path(); }
    const TestDatabase& Database() const { return database_; }
    static nlohmann::json Refused(const char* key) { return {{"status", 2}, {"message", key}}; }

private:
    TempFolder temp_;
    TestDatabase database_{temp_.Path()};
    RequestLog log_;
    std::unique_ptr<storage::DatabasePool> pool_;
    std::unique_ptr<accounts::Accounts> accounts_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
};

}  // namespace qv::server::test
