// Two quorvel-server processes on one PostgreSQL database, each with its own
// data folder and API key: a map uploaded through one is listed and
// downloaded through the other. The clients talk real loopback HTTP with the
// game's envelope and log in at the server they talk to.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include "server/tests/envelope_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/envelope.h"
#include "online/md5.h"
#include "server/game_server.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

extern char** environ;

namespace qv::server {
namespace {

using nlohmann::json;

constexpr const char* Signature = "scale-out-test";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One `quorvel-server serve` process on a free port, its log in its folder.
class ServerProcess {
public:
    ServerProcess(const std::string& dbUrl, const std::filesystem::path& folder) : log_(folder / "server.log") {
        const std::string data = (folder / "data").string();
        std::vector<std::string> args{QUORVEL_SERVER_PROGRAM, "serve", "--port", "0", "--data", data, "--db", dbUrl};
        // The environment as given, but the server's own settings from here:
        // each process keeps the API key of its own data folder.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string_view(*e).rfind("QUORVEL_SERVER_", 0) != 0) env.emplace_back(*e);
        }
        env.push_back(std::string("QUORVEL_SERVER_SIGNATURE=") + Signature);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port from the log's "started" line; 0 when the process ended or
    // did not start in time.
    int WaitForPort() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            std::istringstream lines(ReadAll(log_));
            for (std::string line; std::getline(lines, line);) {
                const json event = json::parse(line, nullptr, false);
                if (event.is_object() && event.value("event", "") == "started") return event.value("port", 0);
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    // SIGTERM and the exit code (-1 when it did not exit by itself with one).
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const { return ReadAll(log_); }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

// A client of one server: logs in there and calls its API.
class Client {
public:
    explicit Client(int port) : port_(port) {
        const json login = Post(LoginPath, Md5Hex(Signature), {{"action", "Login"}, {"version", ProtocolVersion}});
        key_ = login.value("key", "");
        url_ = login.value("url", "");
    }
    json Call(const std::string& action, json fields, const std::string& userToken = "") {
        fields["action"] = action;
        fields["userToken"] = userToken;
        fields["platform"] = "android";
        return Post(ApiPath, key_, fields);
    }
    const std::string& Key() const { return key_; }
    const std::string& Url() const { return url_; }

private:
    json Post(const char* path, const std::string& key, const json& fields) {
        httplib::Client client("127.0.0.1", port_);
        const std::string data = EncodeRequest(fields, key);
        // Like the game: a form field over 256 characters goes as multipart.
        const auto result =
            data.size() > 256
                ? client.Post(path, qv::server::test::EnvelopeForm(data))
                : client.Post(path, httplib::Params{{"data", data}, {"tempId", "t"}});
        if (!result || result->status != 200) return nullptr;
        return json::parse(result->body, nullptr, false);
    }
    int port_;
    std::string key_;
    std::string url_;
};

// A store map of the shipped seed: a playable document and its recorded clear.
std::pair<std::string, std::string> SeedStoreMap() {
    const json seed = json::parse(ReadAll(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed/Maps.json"));
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store") return {map.at("document"), map.at("replay")};
    }
    return {};
}

TEST(ScaleOut, AMapUploadedThroughOneServerIsListedAndDownloadedThroughTheOther) {
    test::TempFolder temp;
    test::TestDatabase database(temp.Path());
    ASSERT_TRUE(database.Postgresql()) << "runs on the test run's PostgreSQL cluster (QUORVEL_TEST_POSTGRESQL)";
    std::filesystem::create_directories(temp.Path() / "a");
    std::filesystem::create_directories(temp.Path() / "b");
    // Both start at once on a new database: the schema and the seed maps
    // arrive once between them.
    ServerProcess a(database.Url(), temp.Path() / "a");
    ServerProcess b(database.Url(), temp.Path() / "b");
    const int portA = a.WaitForPort();
    const int portB = b.WaitForPort();
    ASSERT_NE(portA, 0) << a.Log();
    ASSERT_NE(portB, 0) << b.Log();

    Client atA(portA);
    Client atB(portB);
    ASSERT_FALSE(atA.Key().empty());
    ASSERT_FALSE(atB.Key().empty());
    EXPECT_NE(atA.Key(), atB.Key());  // each data folder made its own
    EXPECT_EQ(atB.Url(), "http://127.0.0.1:" + std::to_string(portB) + "/api");

    const auto [document, replay] = SeedStoreMap();
    ASSERT_FALSE(document.empty());
    const std::string mira = atA.Call("SignUp", {{"nick", "mira"}, {"password", "secret pw"}}).value("userToken", "");
    ASSERT_FALSE(mira.empty());
    const std::string editorToken = atA.Call("GetEditorToken", json::object(), mira).value("editorToken", "");
    ASSERT_FALSE(editorToken.empty());
    // The play test ends at the other server: the token is the database's.
    ASSERT_EQ(atB.Call("CompleteEditorMap", {{"editorToken", editorToken}, {"playTime", 12.5}, {"replay", replay}}, mira),
              json({{"status", 0}}));
    ASSERT_EQ(atA.Call("UploadMap", {{"editorToken", editorToken}, {"mapName", "Across Hill"}, {"mapData", document}},
                       mira),
              json({{"status", 0}}));

    const json list = atB.Call("GetMapList", {{"sort", "New"}, {"from", 0}, {"text", ""}});
    ASSERT_EQ(list.value("status", -1), 0) << list;
    ASSERT_FALSE(list.at("maps").empty());
    const json& newest = list.at("maps").at(0);
    EXPECT_EQ(newest.at("name"), "Across Hill");
    EXPECT_EQ(newest.at("nick"), "mira");
    const json download = atB.Call("DownloadMap", {{"mapToken", newest.at("token")}}, mira);
    EXPECT_EQ(download.value("status", -1), 0) << download;
    EXPECT_EQ(download.at("map"), json::parse(document));

    // The seed's store maps were imported once, not once per server.
    size_t seedMaps = 0;
    const json seed = json::parse(ReadAll(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed/Maps.json"));
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store") ++seedMaps;
    }
    size_t listed = 0;
    for (int64_t from = 0;; from += static_cast<int64_t>(list.at("maps").size())) {
        const json page = atA.Call("GetMapList", {{"sort", "New"}, {"from", from}, {"text", ""}});
        if (page.value("status", -1) != 0) break;
        listed += page.at("maps").size();
    }
    EXPECT_EQ(listed, seedMaps + 1);

    EXPECT_EQ(a.Stop(), 0) << a.Log();
    EXPECT_EQ(b.Stop(), 0) << b.Log();
}

}  // namespace
}  // namespace qv::server
