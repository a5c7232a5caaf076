// The HTTP front on a real loopback socket: a server on a free port, a
// client posting the forms the game posts.
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>

#include "online/envelope.h"
#include "online/md5.h"
#include "online/temp_id.h"
#include "server/game_server.h"
#include "server/tests/temp_folder.h"

namespace qv::server {
namespace {

using nlohmann::json;

// 65536 bytes, so a body one byte over the cap is still cheap to send.
constexpr size_t TestBodyCap = 64 * 1024;

enum class Form { UrlEncoded, Multipart };

// With no response at all, http stays 0 and body stays null, which no expected answer matches.
struct Answer {
    int http = 0;
    json body;
};

httplib::Result PostForm(httplib::Client& client, const std::string& path, const std::string& data,
                         const std::string& tempId, Form form) {
    // httplib percent-encodes Params, so the '+', '/' and '=' of Base64 survive the trip. The
    // multipart items below carry the text as it is; their empty file name and content type make
    // them plain fields.
    if (form == Form::UrlEncoded) {
        const httplib::Params params{{"data", data}, {"tempId", tempId}};
        return client.Post(path, params);
    }
    const httplib::MultipartFormDataItems items{{"data", data, "", ""}, {"tempId", tempId, "", ""}};
    return client.Post(path, items);
}

// A server on its own thread with its log lines kept for the test.
class LiveServer {
public:
    // The callback runs on the server's threads while the test may be reading, so the lines are
    // guarded by the mutex.
    explicit LiveServer(ActionTable api) : log_([this](const std::string& line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }) {
        SettingsOverrides o;
        o.dataFolder = temp_.Path();
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = 0;
        // The lookup finds nothing, so variables set on the machine running the tests can't change
        // the settings.
        ServerSettings settings = LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.maxBodyBytes = TestBodyCap;
        settings.threads = 4;
        server_ = std::make_unique<GameServer>(settings, std::move(api), log_);
        // Port 0 asks the system for a free port. Bind runs here, before the thread starts, so
        // Port() gives the real number as soon as the constructor returns.
        server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~LiveServer() { Stop(); }

    void Stop() {
        // Runs twice when a test stops the server itself and the destructor follows. The joinable
        // check is needed because joining a thread a second time throws.
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }

    GameServer& Server() { return *server_; }
    // Returns a copy made under the lock, so the caller can walk it while the server still
    // appends.
    std::vector<std::string> Lines() {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    Answer Post(const std::string& path, const std::string& data, Form form) {
        httplib::Client client("127.0.0.1", server_->Port());
        const std::string tempId = TempId();
        const httplib::Result result = PostForm(client, path, data, tempId, form);
        if (!result) return {};
        // Parsing with exceptions off turns a body that isn't JSON into a discarded value, so the
        // comparison fails instead of the parser throwing out of the test.
        Answer answer{result->status, json::parse(result->body, nullptr, false)};
        // Checked on each answer that arrives, so the 400 and 413 refusals must be labelled as
        // JSON too.
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        return answer;
    }

    // The game's envelope: own fields first, then action, user token, platform.
    Answer Call(const std::string& path, const std::string& key, const std::string& action, json fields, Form form) {
        fields["action"] = action;
        fields["userToken"] = "";
        fields["platform"] = "android";
        return Post(path, EncodeRequest(fields, key), form);
    }

    // Encodes with the login key, while calls to the API path need the API key. Version 1 is
    // accepted; version 2 is answered with UpdateRequired in the refusal cases.
    Answer Login(Form form, int version = 1) {
        return Call(LoginPath, Server().Settings().loginKey, "Login", {{"version", version}}, form);
    }

private:
    // Members are destroyed in reverse order: the server goes before the log, the log before the
    // lines and mutex its callback uses, and the folder goes last. Keep that order when adding
    // members.
    test::TempFolder temp_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    RequestLog log_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
};

// SignIn takes any password and echoes only the nick. Crash throws a text that the log test looks
// for in the fault.
ActionTable TestActions() {
    ActionTable table;
    table.Add("SignIn", {{"nick", FieldType::String}, {"password", FieldType::String}}, [](const ActionCall& call) {
        return json{{"status", 0}, {"nick", call.String("nick")}};
    });
    table.Add("Crash", {}, [](const ActionCall&) -> json { throw std::runtime_error("storage gone"); });
    return table;
}

class HttpFront : public ::testing::TestWithParam<Form> {};

TEST_P(HttpFront, LoginHandsOutTheApiKeyAndUrlWhichTheApiThenAccepts) {
    LiveServer live(TestActions());
    const Answer login = live.Login(GetParam());
    ASSERT_EQ(login.http, 200);
    // The URL must carry the port that was bound, not the 0 from the settings.
    const std::string url = "http://127.0.0.1:" + std::to_string(live.Server().Port()) + "/api";
    EXPECT_EQ(login.body, json({{"status", 0}, {"key", live.Server().Settings().apiKey}, {"url", url}}));

    // Taken from the answer rather than from the settings, so the next call proves that the key
    // handed out works.
    const std::string key = login.body["key"];
    // The nick ends in a three-byte UTF-8 character, which must come back unchanged through the
    // envelope and both forms.
    const Answer signIn = live.Call(ApiPath, key, "SignIn", {{"nick", "Bounce\xE2\x98\x85"}, {"password", "pw"}}, GetParam());
    EXPECT_EQ(signIn.http, 200);
    EXPECT_EQ(signIn.body, json({{"status", 0}, {"nick", "Bounce\xE2\x98\x85"}}));

    // Each endpoint has its own key and its own actions.
    EXPECT_EQ(live.Call(ApiPath, live.Server().Settings().loginKey, "SignIn", {{"nick", "a"}, {"password", "b"}},
                        GetParam()).http,
              400);
    // The login key does open the envelope here, so the request gets as far as the action lookup
    // and is answered with 200. The wrong key above stopped at 400.
    EXPECT_EQ(live.Call(LoginPath, live.Server().Settings().loginKey, "SignIn", {{"nick", "a"}, {"password", "b"}},
                        GetParam()).body,
              json({{"status", 1}, {"message", "UnknownAction"}}));
    EXPECT_EQ(live.Call(ApiPath, key, "Login", {{"version", 1}}, GetParam()).body["message"], "UnknownAction");
}

TEST_P(HttpFront, RefusalsAnswerJson) {
    LiveServer live(TestActions());
    const std::string key = live.Server().Settings().apiKey;
    struct Case {
        const char* what;
        Answer answer;
        int http;
        json body;
    };
    // The calls run in list order while the array is being filled, all against one server. A
    // request whose envelope can't be read gets 400, or 413 when it is too big. One that can be
    // read gets 200, with the refusal told by the status in the body. A wrong key shows as
    // NotJson, because what it decodes to isn't JSON.
    const Case cases[] = {
        {"old client", live.Login(GetParam(), 2), 200, {{"status", 2}, {"message", "UpdateRequired"}}},
        {"version as text", live.Call(LoginPath, live.Server().Settings().loginKey, "Login", {{"version", "1"}}, GetParam()),
         200, {{"status", 1}, {"message", "WrongType: version (integer)"}}},
        {"another build's login key", live.Call(LoginPath, Md5Hex("some-other-build"), "Login", {{"version", 1}}, GetParam()),
         400, {{"status", 1}, {"message", "BadEnvelope"}, {"reason", "NotJson"}}},
        {"not Base64", live.Post(ApiPath, "%%%not-base64", GetParam()), 400,
         {{"status", 1}, {"message", "BadEnvelope"}, {"reason", "NotBase64"}}},
        {"unknown action", live.Call(ApiPath, key, "GetMapList", json::object(), GetParam()), 200,
         {{"status", 1}, {"message", "UnknownAction"}}},
        {"missing field", live.Call(ApiPath, key, "SignIn", {{"nick", "a"}}, GetParam()), 200,
         {{"status", 1}, {"message", "MissingField: password"}}},
        {"mistyped field", live.Call(ApiPath, key, "SignIn", {{"nick", 5}, {"password", "b"}}, GetParam()), 200,
         {{"status", 1}, {"message", "WrongType: nick (string)"}}},
        {"throwing handler", live.Call(ApiPath, key, "Crash", json::object(), GetParam()), 200,
         {{"status", -1}, {"message", "ServerError"}}},
        {"body over the cap", live.Post(ApiPath, std::string(TestBodyCap + 1, 'A'), GetParam()), 413,
         {{"status", 2}, {"message", "TooLargeDataSize"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer.http, c.http) << c.what;
        EXPECT_EQ(c.answer.body, c.body) << c.what;
    }
    // The server still answers after all that.
    EXPECT_EQ(live.Login(GetParam()).body["status"], 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, HttpFront, ::testing::Values(Form::UrlEncoded, Form::Multipart),
                         [](const ::testing::TestParamInfo<Form>& c) { return c.param == Form::UrlEncoded ? "UrlEncoded" : "Multipart"; });

// The answer's text is what the JSON library's compact dump writes (bad
// UTF-8 replaced), whatever the answer holds.
TEST(HttpFrontAnswers, TextIsTheCompactDumpByteForByte) {
    // Picks values where JSON writers tend to differ. 4.0 must keep its fraction, \x1f needs an
    // escape while \x7f does not, and the integers reach both ends of their ranges. In "broken",
    // \xFF can't start a character and \xC3 lacks its second byte, so each turns into a
    // replacement character.
    const json answer{
        {"status", 0},
        {"plain", "Sky Temple 12"},
        {"empty", ""},
        {"quoted", "say \"hi\" \\ back"},
        {"newline", "a\nb"},
        {"tab", "c\td"},
        {"unit", "e\x1f"},
        {"delete", "\x7f!"},
        {"unicode", "Zo\xC3\xAB \xE2\x98\x83 \xF0\x9F\x8E\xAE"},
        {"broken", "bad \xFF\xC3 end"},
        {"numbers", {0, -1, INT64_MIN, INT64_MAX, UINT64_MAX, 0.1, 4.0, -2.5e-7, 1e300, 3.0 / 7.0}},
        {"flags", {true, false, nullptr}},
        {"nested", {{"list", json::array()}, {"object", json::object()}, {"deep", {{"a", {{"b", {1, "c"}}}}}}}},
        {"key\nodd", 1},
    };
    ActionTable table;
    // Captures the answer by reference, so the answer has to be declared before the server and
    // outlive it.
    table.Add("Tricky", {}, [&answer](const ActionCall&) { return answer; });
    LiveServer live(std::move(table));
    httplib::Client client("127.0.0.1", live.Server().Port());
    const json request{{"action", "Tricky"}, {"userToken", ""}, {"platform", "android"}};
    const auto result = client.Post(
        ApiPath, httplib::Params{{"data", EncodeRequest(request, live.Server().Settings().apiKey)}, {"tempId", "t"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    // -1 means no indentation and false leaves non-ASCII text unescaped. The library's default
    // error handler would throw on the broken bytes instead of replacing them.
    EXPECT_EQ(result->body, answer.dump(-1, ' ', false, json::error_handler_t::replace));
}

TEST(HttpFrontForms, MissingDataAndUnescapedPlusSigns) {
    LiveServer live(TestActions());
    httplib::Client client("127.0.0.1", live.Server().Port());
    const auto missing = client.Post(LoginPath, httplib::Params{{"tempId", TempId()}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
    EXPECT_EQ(json::parse(missing->body), json({{"status", 1}, {"message", "MissingData"}}));

    // A form writer that leaves '+' unescaped: it arrives as a space.
    const std::string key = live.Server().Settings().loginKey;
    std::string data;
    // Whether an envelope holds a '+' depends on its encoded bytes, so padding of A, then B and so
    // on is tried until one does.
    for (char c = 'A'; c <= 'Z' && data.find('+') == std::string::npos; ++c) {
        data = EncodeRequest({{"version", 1}, {"pad", std::string(40, c)}, {"action", "Login"}}, key);
    }
    // Without a '+' in the data the rest would pass without testing anything.
    ASSERT_NE(data.find('+'), std::string::npos);
    std::string body = "data=";
    // Escapes '=' and '/' but leaves '+' alone, so the plus is the one character that form
    // decoding changes.
    for (const char c : data) {
        if (c == '=') {
            body += "%3D";
        } else if (c == '/') {
            body += "%2F";
        } else {
            body += c;
        }
    }
    // Sent as ready-made text with its content type, because Params would have escaped the plus.
    const auto raw = client.Post(LoginPath, body + "&tempId=0", "application/x-www-form-urlencoded");
    ASSERT_TRUE(raw);
    EXPECT_EQ(json::parse(raw->body)["status"], 0) << raw->body;
}

TEST(HttpFrontLog, OneLinePerRequestWithoutData) {
    LiveServer live(TestActions());
    const std::string key = live.Server().Settings().apiKey;
    const std::string data = EncodeRequest(
        {{"nick", "ball"}, {"password", "hunter2-secret"}, {"action", "SignIn"}, {"userToken", "tok-77"}}, key);
    ASSERT_EQ(live.Post(ApiPath, data, Form::UrlEncoded).body["status"], 0);
    live.Call(ApiPath, key, "Crash", json::object(), Form::UrlEncoded);
    live.Post(ApiPath, std::string(TestBodyCap + 1, 'A'), Form::UrlEncoded);
    // Stopping joins the server's thread, so the lines are read only after the server has finished
    // with all three requests.
    live.Stop();

    const auto lines = live.Lines();
    // One line for each request, in the order they were sent: the sign-in, the crash and the
    // oversized body, which is logged although it never reached an action.
    ASSERT_EQ(lines.size(), 3u);
    const json signIn = json::parse(lines[0]);
    EXPECT_EQ(signIn["action"], "SignIn");
    EXPECT_EQ(signIn["address"], "127.0.0.1");
    EXPECT_EQ(signIn["endpoint"], "/api");
    EXPECT_EQ(signIn["http"], 200);
    EXPECT_EQ(signIn["status"], 0);
    EXPECT_TRUE(signIn["ms"].is_number());
    EXPECT_TRUE(signIn["time"].is_string());
    const json crash = json::parse(lines[1]);
    EXPECT_EQ(crash["status"], -1);
    EXPECT_NE(crash["fault"].get<std::string>().find("storage gone"), std::string::npos);
    EXPECT_EQ(json::parse(lines[2])["http"], 413);
    for (const std::string& line : lines) {
        // Covers the password, the user token, both keys and the first 16 characters of the
        // envelope, which would show up if the raw form data were logged, even cut short.
        for (const std::string& secret : {std::string("hunter2"), std::string("tok-77"), key,
                                          live.Server().Settings().loginKey, data.substr(0, 16)}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// Two promises fix the order: the handler reports that it has started, then waits until the test
// releases it. Stop therefore begins with a request surely in flight.
TEST(HttpFrontStop, FinishesTheRequestInFlightThenStopsAccepting) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ActionTable table;
    table.Add("Slow", {}, [&entered, released](const ActionCall&) {
        // A promise can be set only once, so this action must be called no more than once.
        entered.set_value();
        released.wait();
        return json{{"status", 0}, {"slow", true}};
    });
    LiveServer live(std::move(table));
    const std::string key = live.Server().Settings().apiKey;
    auto inFlight = std::async(std::launch::async, [&] { return live.Call(ApiPath, key, "Slow", json::object(), Form::UrlEncoded); });
    // Without this wait, Stop could come before the request has reached the server, and the call
    // would fail.
    entered.get_future().wait();

    std::thread stopper([&] { live.Stop(); });
    // Stop waits for the handler; let it finish once stopping has begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Must come before waiting for the answer: the handler waits for this release and the answer
    // waits for the handler, so the other order would hang.
    release.set_value();
    const Answer answer = inFlight.get();
    // Stop has returned after this, so the late client below meets a server that is fully stopped.
    stopper.join();
    EXPECT_EQ(answer.http, 200);
    EXPECT_EQ(answer.body, json({{"status", 0}, {"slow", true}}));

    httplib::Client late("127.0.0.1", live.Server().Port());
    // Limits the connection attempt to one second.
    late.set_connection_timeout(1, 0);
    // The result is false only when no response came, so even an error answer would fail this
    // check.
    EXPECT_FALSE(late.Post(ApiPath, httplib::Params{{"data", "x"}}));
}

TEST(HttpFrontBind, RefusesAPortAnotherServerListensOn) {
    LiveServer first(TestActions());
    test::TempFolder temp;
    SettingsOverrides o;
    o.dataFolder = temp.Path();
    o.assetsFolder = QUORVEL_ASSETS_DIR;
    o.port = first.Server().Port();
    RequestLog log([](const std::string&) {});
    // Has a data folder of its own, so the port is all that the two servers share.
    GameServer second(LoadServerSettings(o, [](const char*) { return std::nullopt; }), ActionTable{}, log);
    // The failure must come from Bind, before anything is served, so a caller can report it at
    // startup.
    EXPECT_THROW(second.Bind(), std::runtime_error);
}

// A Stop that arrives between Bind and Run has to be remembered. If Run forgot it, the server
// would start listening for requests and this test would hang.
TEST(HttpFrontStop, StopBeforeRunReturnsAtOnce) {
    test::TempFolder temp;
    SettingsOverrides o;
    o.dataFolder = temp.Path();
    o.assetsFolder = QUORVEL_ASSETS_DIR;
    o.port = 0;
    RequestLog log([](const std::string&) {});
    GameServer server(LoadServerSettings(o, [](const char*) { return std::nullopt; }), ActionTable{}, log);
    server.Bind();
    server.Stop();
    server.Run();  // must not block
    SUCCEED();
}

}  // namespace
}  // namespace qv::server
