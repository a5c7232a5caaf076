// A whole server from its settings: the seed content on the first start and
// never again, every action reachable through a real login.
#include <httplib.h>

#include <gtest/gtest.h>

#include "online/envelope.h"
#include "server/instance/server_instance.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server {
namespace {

using nlohmann::json;

// Calling this twice with the same folder and database describes the same server, which is how the
// test below starts a second one on existing data. Port 0 lets each start take a free port.
ServerSettings SettingsIn(const std::filesystem::path& folder, const test::TestDatabase& database) {
    SettingsOverrides o;
    o.dataFolder = folder;
    o.dbUrl = database.Url();
    o.assetsFolder = QUORVEL_ASSETS_DIR;
    o.port = 0;
    // The lookup finds nothing for any name, so values set on the machine cannot change the
    // result.
    ServerSettings settings = LoadServerSettings(o, [](const char*) { return std::nullopt; });
    settings.threads = 4;
    return settings;
}

InstanceOptions Cheap() {
    InstanceOptions options;
    options.accountLimits.passwordCost = accounts::PasswordCost::Cheapest();
    return options;
}

// Path and key are parameters because the two endpoints are scrambled with different keys. Each
// call opens its own connection, and a failure returns null, on which at() throws.
json Post(int port, const std::string& path, const std::string& key, json fields) {
    fields["userToken"] = "";
    fields["platform"] = "android";
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Post(path, httplib::Params{{"data", EncodeRequest(fields, key)}, {"tempId", "t"}});
    if (!result || result->status != 200) return nullptr;
    return json::parse(result->body);
}

// Goes the way a client does: log in, take the key from the answer, then call one action from
// several parts of the server with it.
TEST(ServerInstance, FirstStartImportsTheSeedOnceAndServesEveryPartAfterALogin) {
    test::TempFolder temp;
    const test::TestDatabase database(temp.Path());
    RequestLog log([](const std::string&) {});
    int port = 0;
    {
        // The inner block destroys this server, with its thread and database connections, before
        // the second one opens the same data.
        ServerInstance server(SettingsIn(temp.Path(), database), log, Cheap());
        server.Start();
        port = server.Port();
        EXPECT_GT(server.Started().at("migrationsApplied").get<int>(), 0);
        EXPECT_GT(server.Started().at("expertSeedMaps").get<int>(), 0);
        EXPECT_GT(server.Started().at("storeMapsSeeded").get<int>(), 0);
        EXPECT_EQ(server.LoginUrl(), "http://127.0.0.1:" + std::to_string(port) + "/quorvel/login");

        // The login uses the login key, and version 1 equals ProtocolVersion, the one the action
        // accepts.
        const json login = Post(port, LoginPath, server.Settings().loginKey, {{"action", "Login"}, {"version", 1}});
        ASSERT_EQ(login.at("status"), 0) << login;
        // The key comes from the answer, not from the settings, so the calls below also prove that
        // the announced key works.
        const std::string key = login.at("key");
        EXPECT_EQ(login.at("url"), "http://127.0.0.1:" + std::to_string(port) + "/api");

        const json list = Post(port, ApiPath, key, {{"action", "GetMapList"}, {"sort", "New"}, {"from", 0}, {"text", ""}});
        // One request from offset 0 brings 20 maps, so the seed must supply at least that many
        // visible store maps.
        EXPECT_EQ(list.at("maps").size(), 20u) << list;
        const json experts = Post(port, ApiPath, key, {{"action", "GetExpertMaps"}});
        EXPECT_EQ(experts.at("list").size(), server.Started().at("expertSeedMaps").get<size_t>());
        const json notes = Post(port, ApiPath, key, {{"action", "GetPatchNotes"}, {"version", "1.0.0"}, {"language", "English"}});
        // Only the presence of a status is checked, so the test does not depend on which notes
        // exist.
        EXPECT_TRUE(notes.contains("status"));
        const json guest = Post(port, ApiPath, key, {{"action", "GuestSignIn"}});
        EXPECT_EQ(guest.at("status"), 0);
        const json slot = Post(port, ApiPath, key, {{"action", "LoadMap"}, {"slot", 0}});
        EXPECT_EQ(slot.at("status"), 2);  // no account
    }
    // A later start on the same data: nothing imported again, the same API key.
    ServerInstance again(SettingsIn(temp.Path(), database), log, Cheap());
    // The second server is never started: the constructor alone fills Started(), and its
    // destructor copes with a thread that was never launched.
    EXPECT_EQ(again.Started().at("migrationsApplied"), 0);
    EXPECT_EQ(again.Started().at("expertSeedMaps"), 0);
    EXPECT_EQ(again.Started().at("storeMapsSeeded"), 0);
}

TEST(ServerInstance, AnUnusableDatabaseFailsAtConstruction) {
    test::TempFolder temp;
    const test::TestDatabase database(temp.Path());
    RequestLog log([](const std::string&) {});
    ServerSettings settings = SettingsIn(temp.Path(), database);
    // SQLite creates a missing database file but not missing folders, so this path cannot be
    // opened.
    settings.dbUrl = "sqlite:" + (temp.Path() / "no" / "such" / "folder" / "q.db").string();
    // The database is the constructor's first step, so it throws before any socket is bound.
    EXPECT_THROW(ServerInstance(settings, log, Cheap()), std::exception);
}

}  // namespace
}  // namespace qv::server
