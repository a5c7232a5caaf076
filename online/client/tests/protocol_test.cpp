// The request envelope, the key exchange and the transport failures, against
// small loopback servers of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/client/tests/client_loop.h"
#include "online/client/tests/loopback_ports.h"
#include "online/client/tests/recording_server.h"
#include "server/tests/temp_folder.h"

namespace qv::test {
namespace {

using nlohmann::json;

// Test names from the cases' own names.
template <typename Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

ClientOptions At(const std::string& loginUrl) {
    ClientOptions options;
    options.address.loginUrl = loginUrl;
    return options;
}

std::vector<RecordedRequest> On(const std::vector<RecordedRequest>& requests, const std::string& path) {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& request : requests) {
        if (request.path == path) out.push_back(request);
    }
    return out;
}

TEST(ServerProtocol, EnvelopeCarriesTheOwnFieldsFirstThenActionTokenAndPlatform) {
    RecordingServer fake;
    ClientLoop loop(At(fake.LoginUrl()));
    const json answer =
        loop.Await(loop.server.Send("GetMapList", {{"sort", "New"}, {"from", 0}, {"text", ""}}));
    EXPECT_EQ(answer, json({{"status", 0}}));
    EXPECT_TRUE(loop.server.IsConnected());
    EXPECT_EQ(loop.server.APIUrl(), fake.Url("/api"));

    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/quorvel/login");
    EXPECT_EQ(requests[0].text, R"({"version":1,"action":"Login","userToken":"","platform":"android"})");
    EXPECT_EQ(requests[1].path, "/api");
    EXPECT_EQ(requests[1].text,
              R"({"sort":"New","from":0,"text":"","action":"GetMapList","userToken":"","platform":"android"})");
    for (const RecordedRequest& request : requests) {
        EXPECT_FALSE(request.multipart);
        EXPECT_EQ(request.body.rfind("data=", 0), 0u) << request.body;
        EXPECT_NE(request.body.find("&tempId="), std::string::npos);
        EXPECT_EQ(request.Field("tempId"), loop.server.TempID());
    }
    EXPECT_EQ(loop.server.TempID().size(), 32u);
    EXPECT_EQ(loop.server.TempID().find_first_not_of("0123456789abcdef"), std::string::npos);
    // The second request reused the first one's connection.
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
}

TEST(ServerProtocol, FirstRequestBeforeTheStartUpLoginEndsLogsInItselfWithTheSameTempId) {
    RecordingServer fake;
    ClientLoop loop(At(fake.LoginUrl()));
    loop.prefs.SetString("UserToken", "stored-token");
    Task<bool> startUp = loop.server.Login();
    Task<json> first = loop.server.Send("GetExpertMaps");
    EXPECT_EQ(loop.Await(std::move(first)).at("status"), 0);
    EXPECT_TRUE(loop.Await(std::move(startUp)));

    const auto requests = fake.Requests();
    EXPECT_EQ(On(requests, "/quorvel/login").size(), 2u);
    ASSERT_EQ(On(requests, "/api").size(), 1u);
    EXPECT_EQ(On(requests, "/api")[0].request.at("userToken"), "stored-token");
    for (const RecordedRequest& request : requests) EXPECT_EQ(request.Field("tempId"), loop.server.TempID());
}

TEST(ServerProtocol, ValuesLongerThan256CharactersGoAsMultipart) {
    RecordingServer fake;
    ClientLoop loop(At(fake.LoginUrl()));
    const std::string map(300, 'm');
    loop.Await(loop.server.Send("SaveMap", {{"map", map}, {"mapHash", Server::MD5(map)}, {"slot", 3}}));
    const auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].multipart);
    EXPECT_TRUE(requests[1].multipart);
    EXPECT_EQ(requests[1].Field("tempId"), loop.server.TempID());
    EXPECT_EQ(requests[1].request.at("map"), map);
    EXPECT_EQ(requests[1].request.at("slot"), 3);
}

TEST(ServerProtocol, MultipartStartsPast256CodePoints) {
    const auto form = [](std::string value) { return std::vector<FormField>{{"tempId", "t"}, {"data", value}}; };
    EXPECT_FALSE(NeedsMultipart(form(std::string(256, 'a')), 256));
    EXPECT_TRUE(NeedsMultipart(form(std::string(257, 'a')), 256));
    std::string twoByte;
    for (int i = 0; i < 256; ++i) twoByte.append("\xC3\xA9");  // é: 512 bytes, 256 characters
    EXPECT_FALSE(NeedsMultipart(form(twoByte), 256));
}

struct BadAnswer {
    const char* name;
    int httpStatus;
    const char* body;
};

class ServerProtocolBadAnswer : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(ServerProtocolBadAnswer, YieldsDefaultError) {
    const BadAnswer bad = GetParam();
    RecordingServer fake;
    fake.SetHandler([&fake, bad](const RecordedRequest& request, httplib::Response& response) {
        if (request.path != "/api") return fake.Default(request, response);
        response.status = bad.httpStatus;
        response.set_content(bad.body, "application/json");
    });
    ClientLoop loop(At(fake.LoginUrl()));
    EXPECT_EQ(loop.Await(loop.server.Send("GetExpertMaps")), Server::DefaultError());
    EXPECT_EQ(On(fake.Requests(), "/api").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ServerProtocolBadAnswer,
    ::testing::Values(BadAnswer{"Http500WithJson", 500, R"({"status":0,"list":[]})"},
                      BadAnswer{"Http404", 404, R"({"status":1,"message":"NotFound"})"},
                      BadAnswer{"NotJson", 200, "<html>busy</html>"},
                      BadAnswer{"JsonArray", 200, "[1,2]"}, BadAnswer{"Empty", 200, ""}),
    NameOf<BadAnswer>);

TEST(ServerProtocol, RefusedLoginLeavesNoKeyPostsNothingAndTheNextRequestLogsInAgain) {
    RecordingServer fake;
    fake.SetHandler([](const RecordedRequest&, httplib::Response& response) {
        response.set_content(R"({"status":1,"message":"UnknownAction"})", "application/json");
    });
    ClientLoop loop(At(fake.LoginUrl()));
    EXPECT_EQ(loop.Await(loop.server.Send("GetExpertMaps")), Server::DefaultError());
    EXPECT_FALSE(loop.server.IsConnected());
    EXPECT_FALSE(loop.server.HasAPIKey());
    EXPECT_TRUE(On(fake.Requests(), "/api").empty());

    fake.SetHandler(nullptr);
    EXPECT_EQ(loop.Await(loop.server.Send("GetExpertMaps")).at("status"), 0);
    EXPECT_TRUE(loop.server.IsConnected());
    EXPECT_EQ(On(fake.Requests(), "/quorvel/login").size(), 2u);
    EXPECT_EQ(On(fake.Requests(), "/api").size(), 1u);

    // A login held: later requests post at once.
    loop.Await(loop.server.Send("GetExpertMaps"));
    EXPECT_EQ(On(fake.Requests(), "/quorvel/login").size(), 2u);
}

TEST(ServerProtocol, AServerThatNeverAnswersFailsAtTheRequestTimeout) {
    SilentPort silent;
    ClientOptions options = At(silent.Url());
    options.http.requestTimeout = std::chrono::milliseconds(300);
    ClientLoop loop(options);
    EXPECT_EQ(loop.Await(loop.server.Send("GetExpertMaps")), Server::DefaultError());
    EXPECT_FALSE(loop.server.IsConnected());
}

TEST(ServerProtocol, SignInOnARefusedConnectionSaysSoAndKeepsTheStoredToken) {
    ClientOptions options = At(ClosedPortUrl());
    options.http.requestTimeout = std::chrono::minutes(1);
    ClientLoop loop(options);
    loop.prefs.SetString("UserToken", "kept");
    Task<std::string> signIn = loop.server.SignIn("nick", "password");
    // Refused at once: well within the connect timeout (frames wait at most 5 ms).
    ASSERT_TRUE(loop.RunUntil(signIn, 400));
    EXPECT_EQ(signIn.Result(), "Cannot connect to the server");
    EXPECT_EQ(loop.server.UserToken(), "kept");
    EXPECT_EQ(loop.prefs.GetString("UserToken"), "kept");
}

struct SignInAnswer {
    const char* name;
    const char* answer;
    const char* shown;       // what SignIn returns
    const char* tokenAfter;  // the stored user token afterwards
};

class ServerSignIn : public ::testing::TestWithParam<SignInAnswer> {};

TEST_P(ServerSignIn, ReturnsTheTextToShowAndStoresOnlyANewToken) {
    server::test::TempFolder temp;
    const auto file = temp.Path() / "prefs.json";
    {
        Prefs before(file);
        before.SetString("UserToken", "old");
        ASSERT_TRUE(before.Save());
    }
    const SignInAnswer c = GetParam();
    RecordingServer fake;
    fake.SetHandler([&fake, c](const RecordedRequest& request, httplib::Response& response) {
        if (request.path != "/api") return fake.Default(request, response);
        response.set_content(c.answer, "application/json");
    });
    ClientOptions options = At(fake.LoginUrl());
    options.prefsFile = file;
    ClientLoop loop(options);
    EXPECT_EQ(loop.Await(loop.server.SignIn("Nick", "pw")), GetParam().shown);
    EXPECT_EQ(loop.server.UserToken(), GetParam().tokenAfter);
    EXPECT_EQ(Prefs(file).GetString("UserToken"), GetParam().tokenAfter);  // saved at once
    const auto api = On(fake.Requests(), "/api");
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].text, R"({"nick":"Nick","password":"pw","action":"SignIn","userToken":"old","platform":"android"})");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ServerSignIn,
    ::testing::Values(
        SignInAnswer{"Success", R"({"status":0,"userToken":"new"})", "", "new"},
        SignInAnswer{"Refused", R"({"status":2,"message":"WrongNickOrPassword"})", "WrongNickOrPassword", "old"},
        SignInAnswer{"OtherStatusShowsItsMessage", R"({"status":1,"message":"MissingField: nick"})",
                     "MissingField: nick", "old"},
        SignInAnswer{"OtherStatusWithoutMessage", R"({"status":-1})", "Unknown Error", "old"},
        SignInAnswer{"SuccessWithoutToken", R"({"status":0})", "Unknown Error", "old"},
        SignInAnswer{"NoStatus", R"({"message":"odd"})", "Unknown Error", "old"},
        SignInAnswer{"StatusNotANumber", R"({"status":"0","userToken":"new"})", "Unknown Error", "old"}),
    NameOf<SignInAnswer>);

struct GuestCase {
    const char* name;
    const char* userToken;    // in the preferences before
    const char* guestAnswer;  // the GuestSignIn answer; null: not signed in as a guest
    const char* result;
    bool isGuest;
    bool hasAnyToken;
};

class ServerGuest : public ::testing::TestWithParam<GuestCase> {};

TEST_P(ServerGuest, TokenRules) {
    const GuestCase& c = GetParam();
    RecordingServer fake;
    fake.SetHandler([&fake, &c](const RecordedRequest& request, httplib::Response& response) {
        if (request.path != "/api") return fake.Default(request, response);
        response.set_content(c.guestAnswer, "application/json");
    });
    ClientLoop loop(At(fake.LoginUrl()));
    loop.prefs.SetString("UserToken", c.userToken);
    if (c.guestAnswer != nullptr) {
        EXPECT_EQ(loop.Await(loop.server.GuestSignIn()), c.result);
    }
    EXPECT_EQ(loop.server.GuestToken(), c.result);
    EXPECT_EQ(loop.server.IsGuest(), c.isGuest);
    EXPECT_EQ(loop.server.HasAnyToken(), c.hasAnyToken);
    EXPECT_EQ(loop.server.HasUserToken(), std::string(c.userToken) != "");
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ServerGuest,
    ::testing::Values(
        GuestCase{"NoTokens", "", nullptr, "", true, false},
        GuestCase{"Guest", "", R"({"status":0,"guestToken":"g1"})", "g1", false, true},
        GuestCase{"ZeroGuestCountsAsGuest", "", R"({"status":0,"guestToken":"00000000000000000000000000000000"})",
                  "00000000000000000000000000000000", true, true},
        GuestCase{"RefusedGuestSignIn", "", R"({"status":-1,"message":"ServerError"})", "", true, false},
        GuestCase{"SignedInUserIsNoGuest", "user", nullptr, "", false, true}),
    NameOf<GuestCase>);

TEST(ServerResult, CarriesTheMessageOnlyForARefusal) {
    const auto of = [](const char* text) { return Server::Result::Of(json::parse(text)); };
    EXPECT_EQ(of(R"({"status":2,"message":"NoMoreMap"})").message, "NoMoreMap");
    EXPECT_EQ(of(R"({"status":2,"message":"NoMoreMap"})").status, 2);
    EXPECT_EQ(of(R"({"status":1,"message":"MissingField: slot"})").message, "");
    EXPECT_TRUE(of(R"({"status":0})").Ok());
    EXPECT_EQ(Server::Result::Of(Server::DefaultError()).status, -3);
    EXPECT_EQ(Server::Result::Of(Server::DefaultError()).message, "");
    EXPECT_EQ(of(R"({"list":[]})").status, static_cast<int32_t>(ErrorCode::ServerError));
    EXPECT_EQ(of(R"({"status":1.5})").status, static_cast<int32_t>(ErrorCode::ServerError));
}

TEST(ServerHelpers, XorReusesTheKeyFromItsFirstByteAndMd5IsLowercaseHex) {
    const std::string key = Server::MD5("quorvel-desktop");
    ASSERT_EQ(key.size(), 32u);
    const std::string text(33, 'x');
    const auto bytes = Server::Xor(text, std::span(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(bytes[32], static_cast<uint8_t>('x' ^ key[0]));
    EXPECT_EQ(bytes[31], static_cast<uint8_t>('x' ^ key[31]));
    EXPECT_EQ(Server::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ServerLifetime, DestroyingTheServerCancelsItsRequestsInFlight) {
    RecordingServer fake;
    ClientLoop loop(At(fake.LoginUrl()));
    auto server = std::make_unique<Server>(loop.http, loop.prefs, ServerAddress{fake.LoginUrl(), DefaultSignature});
    Task<std::string> signIn = server->SignIn("nick", "pw");
    server.reset();
    loop.Drain();
    ASSERT_TRUE(signIn.IsCompleted());
    EXPECT_TRUE(signIn.IsCanceled());
}

TEST(ServerLifetime, DestroyingTheHttpClientCancelsEverythingInFlight) {
    SilentPort silent;
    Prefs prefs;
    Task<json> send;
    {
        CurlHttpClient http;
        Server server(http, prefs, ServerAddress{silent.Url(), DefaultSignature});
        send = server.Send("GetExpertMaps");
        for (int frame = 0; frame < 20; ++frame) http.Poll();
        EXPECT_EQ(http.InFlight(), 1u);
        // The server goes first, as the game owns them.
    }
    ASSERT_TRUE(send.IsCompleted());
    EXPECT_TRUE(send.IsCanceled());

    CurlHttpClient http;
    Task<HttpResponse> post = http.Post(silent.Url(), {{"data", "x"}});
    auto gone = std::make_unique<CurlHttpClient>();
    Task<HttpResponse> dropped = gone->Post(silent.Url(), {{"data", "x"}});
    gone->Poll();
    gone.reset();
    EXPECT_TRUE(dropped.IsCanceled());
    EXPECT_FALSE(post.IsCompleted());
}

TEST(ServerSendAndForget, PostsWithoutAnyoneWaiting) {
    RecordingServer fake;
    ClientLoop loop(At(fake.LoginUrl()));
    loop.server.SendAndForget("PlayMap", {{"mapToken", "m1"}});
    loop.Drain();
    const auto api = On(fake.Requests(), "/api");
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].request.at("mapToken"), "m1");
    EXPECT_EQ(api[0].request.at("action"), "PlayMap");
}

}  // namespace
}  // namespace qv::test
