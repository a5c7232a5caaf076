// Every action of the game through the real client against a whole game
// server on loopback (its own database in a temporary folder): each one's
// success and a refusal.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "online/client/tests/client_loop.h"
#include "server/instance/server_instance.h"
#include "server/notes/patch_notes.h"
#include "server/tests/temp_folder.h"

namespace qv::test {
namespace {

using nlohmann::json;
using Fields = Server::Fields;

// A progress text the game's progress reader accepts.
const std::string Progress = "Cg4IARIECAEQBhIECAIQAQ==";

// Member order matters: members are destroyed in reverse, so the server instance goes before the
// log it was given and before the folder that holds its data.
struct Backend {
    server::test::TempFolder temp;
    server::RequestLog log{[](const std::string&) {}};
    std::unique_ptr<server::ServerInstance> instance;

    Backend() {
        server::SettingsOverrides o;
        o.dataFolder = temp.Path();
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        // Port 0 lets the system choose a free port, so parallel runs do not collide. Tests must
        // take the address from LoginUrl() or Port() after Start().
        o.port = 0;
        // The lookup finds nothing for any name, so no setting can come in through it from the
        // machine running the tests.
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        server::InstanceOptions options;
        // Nearly every test signs up a player, and a costly password hash would slow each of them.
        options.accountLimits.passwordCost = server::accounts::PasswordCost::Cheapest();
        instance = std::make_unique<server::ServerInstance>(settings, log, options);
        instance->Start();
    }
};

// A playable store map of the shipped seed and its recorded clear.
struct SeedMap {
    std::string document;
    std::string replay;
};
// Returns the first seed entry of kind "store". An unreadable file makes json::parse throw, which
// fails the calling test; a seed without a store map gives two empty strings, which the caller has
// to check for.
SeedMap FirstSeedStoreMap() {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::stringstream text;
    text << in.rdbuf();
    const json seed = json::parse(text.str());
    for (const json& map : seed.at("maps")) {
        if (map.at("kind") == "store") return {map.at("document"), map.at("replay")};
    }
    return {};
}

// One backend serves all tests of a suite, so accounts, likes and uploads made by one test are
// still there for the next. Each test therefore signs up under nicknames of its own and compares
// counters with values read beforehand.
class ServerActions : public ::testing::Test {
protected:
    // Runs once per suite, and the parameterized suite derived from this class inherits it, so
    // that suite gets a fresh backend of its own.
    static void SetUpTestSuite() { backend_ = new Backend(); }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }

    // A new game run against the shared server.
    static std::unique_ptr<ClientLoop> Client() {
        ClientOptions options;
        options.address.loginUrl = backend_->instance->LoginUrl();
        return std::make_unique<ClientLoop>(options);
    }
    // A new run signed in to a new account.
    static std::unique_ptr<ClientLoop> Player(const std::string& nick) {
        // The nickname must be new to the suite's backend, ignoring case, or the sign-up is
        // refused. SignUp() returns the empty text on success, hence the comparison with "".
        auto loop = Client();
        EXPECT_EQ(loop->Await(loop->server.SignUp(nick, "secret")), "");
        EXPECT_TRUE(loop->server.HasUserToken());
        return loop;
    }
    static json Call(ClientLoop& loop, const std::string& action, Fields fields = Fields::object()) {
        return loop.Await(loop.server.Send(action, std::move(fields)));
    }
    // Gives the message for status 2 and a text such as "status 0" or "status -3" otherwise. A
    // call that unexpectedly succeeds thus fails the comparison and shows its status.
    static std::string Refusal(const json& answer) {
        const Server::Result result = Server::Result::Of(answer);
        return result.status == 2 ? result.message : "status " + std::to_string(result.status);
    }
    static server::ServerInstance& Instance() { return *backend_->instance; }

private:
    static Backend* backend_;
};

Backend* ServerActions::backend_ = nullptr;

TEST_F(ServerActions, LoginHandsOutTheApiAddressAndAnotherSignatureIsNotLetIn) {
    auto loop = Client();
    EXPECT_TRUE(loop->Await(loop->server.Login()));
    EXPECT_TRUE(loop->server.IsConnected());
    EXPECT_EQ(loop->server.APIUrl(), "http://127.0.0.1:" + std::to_string(Instance().Port()) + "/api");

    ClientOptions other;
    // The login key is the MD5 of the signature, so this client scrambles its login with a key
    // other than the server's.
    other.address = {Instance().LoginUrl(), "another-build"};
    ClientLoop stranger(other);
    EXPECT_FALSE(stranger.Await(stranger.server.Login()));
    // No API key was stored, so Send() tries the login again, fails again and hands back
    // DefaultError() without posting the action.
    EXPECT_EQ(stranger.Await(stranger.server.Send("GetExpertMaps")), Server::DefaultError());
}

TEST_F(ServerActions, SignUpSignInAndGuestSignIn) {
    auto first = Player("Mira");
    const std::string firstToken = first->server.UserToken();
    EXPECT_EQ(firstToken.size(), 32u);
    EXPECT_FALSE(first->server.IsGuest());
    // Differs from the first nickname only in case and still counts as taken.
    EXPECT_EQ(first->Await(first->server.SignUp("mira", "other")), "AlreadyUsingNickname");
    EXPECT_EQ(first->Await(first->server.SignUp("m", "secret")), "ShortNickname");
    // SignUpOrIn() stores a token only on status 0, so the two refusals above must leave the first
    // one in place.
    EXPECT_EQ(first->server.UserToken(), firstToken);

    auto again = Client();
    EXPECT_EQ(again->Await(again->server.SignIn("Mira", "wrong")), "WrongNickOrPassword");
    EXPECT_FALSE(again->server.HasUserToken());
    EXPECT_EQ(again->Await(again->server.SignIn("MIRA", "secret")), "");
    EXPECT_EQ(again->server.UserToken().size(), 32u);
    // Signing in issues a new token and does not repeat the one from the sign-up.
    EXPECT_NE(again->server.UserToken(), firstToken);

    auto guest = Client();
    const std::string token = guest->Await(guest->server.GuestSignIn());
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(guest->server.GuestToken(), token);
    // IsGuest() is false once a real guest token is held, although no account is signed in.
    EXPECT_FALSE(guest->server.IsGuest());
    EXPECT_TRUE(guest->server.HasAnyToken());
    EXPECT_FALSE(guest->server.HasUserToken());
}

// One row of the table below: the call to make and the refusal expected for it from a run that
// never signed in.
struct Refused {
    const char* action;
    const char* fields;  // JSON object text
    const char* message;
};

// Joins the shared backend and its helpers with a table row per test.
class ServerActionsWithoutAccount : public ServerActions, public ::testing::WithParamInterface<Refused> {};

TEST_P(ServerActionsWithoutAccount, AreRefused) {
    auto loop = Client();
    // Fields is an ordered JSON type, so the fields are sent in the order written in the row.
    const json answer = Call(*loop, GetParam().action, Fields::parse(GetParam().fields));
    EXPECT_EQ(Refusal(answer), GetParam().message) << answer;
}

// The action doubles as the test name, which must be unique and made of letters, digits or
// underscores, so an action can have one row only. DownloadMap, the two expert actions and
// GetPatchNotes are refused for what they ask for, not for the missing account.
INSTANTIATE_TEST_SUITE_P(
    Actions, ServerActionsWithoutAccount,
    ::testing::Values(
        Refused{"GetMapList", R"({"sort":"Liked","from":0,"text":""})", "InvalidUser"},
        Refused{"DownloadMap", R"({"mapToken":"nosuchmap"})", "InvalidToken"},
        Refused{"LikeMap", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"LikeMapCancel", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"PlayMap", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"CompleteMap", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"RateMap", R"({"rating":5,"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"DeleteMap", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"CopyMap", R"({"mapToken":"nosuchmap"})", "InvalidUser"},
        Refused{"GetEditorToken", "{}", "InvalidUser"},
        Refused{"CompleteEditorMap", R"({"editorToken":"t","playTime":1.5})", "InvalidUser"},
        Refused{"UploadMap", R"({"editorToken":"t","mapName":"Mine","mapData":"{}"})", "InvalidUser"},
        Refused{"SaveMap", R"({"map":"{}","mapHash":"99914b932bd37a50b983c5e7c90ae93b","slot":1})", "InvalidUser"},
        Refused{"LoadMap", R"({"slot":1})", "InvalidUser"},
        Refused{"PlayExpert", R"({"token":"nosuchmap"})", "CannotFoundMap"},
        Refused{"CompleteExpert", R"({"token":"nosuchmap"})", "CannotFoundMap"},
        Refused{"CloudSaveWrite", R"({"email":"a@b.c","data":""})", "InvalidUser"},
        Refused{"CloudSaveOpen", R"({"email":"a@b.c"})", "InvalidUser"},
        Refused{"GetPatchNotes", R"({"version":"0.0.1","language":"English"})", "GameDataNotFound"}),
    [](const ::testing::TestParamInfo<Refused>& test) { return std::string(test.param.action); });

// Follows one store map through a player's visit. The order of calls carries the test: rating
// needs a play first, and an accepted rating closes the map to another.
TEST_F(ServerActions, StoreMapsListDownloadPlayClearRateAndLike) {
    auto loop = Player("Store_Fan");
    const json page = Call(*loop, "GetMapList", {{"sort", "New"}, {"from", 0}, {"text", ""}});
    ASSERT_EQ(page.at("status"), 0) << page;
    ASSERT_FALSE(page.at("maps").empty());
    const std::string map = page.at("maps")[0].at("token");
    // A start beyond the last map is a refusal, not an empty list with status 0.
    EXPECT_EQ(Refusal(Call(*loop, "GetMapList", {{"sort", "New"}, {"from", 100000}, {"text", ""}})), "NoMoreMap");

    const json download = Call(*loop, "DownloadMap", {{"mapToken", map}});
    ASSERT_EQ(download.at("status"), 0);
    EXPECT_TRUE(download.at("map").is_object());
    EXPECT_FALSE(download.at("liked"));

    EXPECT_EQ(Refusal(Call(*loop, "RateMap", {{"rating", 5}, {"mapToken", map}})), "NotPlayedMap");
    EXPECT_EQ(Call(*loop, "PlayMap", {{"mapToken", map}}).at("status"), 0);
    EXPECT_EQ(Call(*loop, "CompleteMap", {{"mapToken", map}}).at("status"), 0);
    // An out-of-range rating is refused without using up the player's one rating, as the accepted
    // 5 on the next call shows.
    EXPECT_EQ(Refusal(Call(*loop, "RateMap", {{"rating", 9}, {"mapToken", map}})), "InvalidRating");
    EXPECT_EQ(Call(*loop, "RateMap", {{"rating", 5}, {"mapToken", map}}).at("status"), 0);
    EXPECT_EQ(Refusal(Call(*loop, "RateMap", {{"rating", 4}, {"mapToken", map}})), "AlreadyRatedMap");

    // The game likes without waiting for the answer.
    loop->server.SendAndForget("LikeMap", {{"mapToken", map}});
    // Lets the unawaited like finish; otherwise the listing below could be answered before the
    // like is recorded.
    loop->Drain();
    const json liked = Call(*loop, "GetMapList", {{"sort", "Liked"}, {"from", 0}, {"text", ""}});
    ASSERT_EQ(liked.at("maps").size(), 1u) << liked;
    EXPECT_EQ(liked.at("maps")[0].at("token"), map);
    const json after = Call(*loop, "DownloadMap", {{"mapToken", map}});
    EXPECT_TRUE(after.at("liked"));
    EXPECT_TRUE(after.at("reviewed"));

    EXPECT_EQ(Call(*loop, "LikeMapCancel", {{"mapToken", map}}).at("status"), 0);
    EXPECT_FALSE(Call(*loop, "DownloadMap", {{"mapToken", map}}).at("liked"));
    // A signed-in player gets as far as the map check, while the same call without an account ends
    // at InvalidUser.
    EXPECT_EQ(Refusal(Call(*loop, "LikeMapCancel", {{"mapToken", "nosuchmap"}})), "InvalidToken");
}

// Takes a map from slot to store and back out. The seed's document comes with a recorded clear,
// which lets the play test succeed without playing the map here.
TEST_F(ServerActions, EditorSlotsPlayTestUploadCopyAndDelete) {
    const SeedMap seed = FirstSeedStoreMap();
    ASSERT_FALSE(seed.document.empty());
    auto author = Player("Builder");

    // Slot saves: a document over 256 characters goes as multipart.
    EXPECT_EQ(Refusal(Call(*author, "SaveMap", {{"map", seed.document}, {"mapHash", "0"}, {"slot", 2}})),
              "InvalidMapHash");
    // The slot must still be empty, which proves that the save with the wrong hash stored nothing.
    EXPECT_EQ(Refusal(Call(*author, "LoadMap", {{"slot", 2}})), "EmptySlot");
    // The hash covers the exact document text, so both fields have to come from the same string.
    EXPECT_EQ(Call(*author, "SaveMap", {{"map", seed.document}, {"mapHash", Server::MD5(seed.document)}, {"slot", 2}})
                  .at("status"),
              0);
    EXPECT_EQ(Call(*author, "LoadMap", {{"slot", 2}}).at("map"), seed.document);

    const json editor = Call(*author, "GetEditorToken");
    ASSERT_EQ(editor.at("status"), 0) << editor;
    const std::string token = editor.at("editorToken");
    // Kept in a variable because the same upload is tried three times: before the clear, after it,
    // and once its token is spent. Call() takes the fields by value, so each attempt sends a fresh
    // copy.
    const Fields upload = {{"editorToken", token}, {"mapName", "Builder's First"}, {"mapData", seed.document}};
    EXPECT_EQ(Refusal(Call(*author, "UploadMap", upload)), "NotClearedMap");
    // A negative time is refused but leaves the token usable, since the next call clears the map
    // with it.
    EXPECT_EQ(Refusal(Call(*author, "CompleteEditorMap", {{"editorToken", token}, {"playTime", -1.0}})),
              "InvalidPlayTime");
    EXPECT_EQ(
        Call(*author, "CompleteEditorMap", {{"editorToken", token}, {"playTime", 12.5}, {"replay", seed.replay}})
            .at("status"),
        0);
    EXPECT_EQ(Call(*author, "UploadMap", upload).at("status"), 0);
    // A successful upload uses the editor token up; another upload would need a new one.
    EXPECT_EQ(Refusal(Call(*author, "UploadMap", upload)), "ExpiredToken");

    const json mine = Call(*author, "GetMapList", {{"sort", "MyMap"}, {"from", 0}, {"text", ""}});
    ASSERT_EQ(mine.at("maps").size(), 1u) << mine;
    const std::string map = mine.at("maps")[0].at("token");
    EXPECT_EQ(mine.at("maps")[0].at("name"), "Builder's First");

    auto other = Player("Onlooker");
    // InvalidUser also covers a signed-in player who does not own the map, so this refusal does
    // not mean that the sign-up failed.
    EXPECT_EQ(Refusal(Call(*other, "CopyMap", {{"mapToken", map}})), "InvalidUser");
    EXPECT_EQ(Refusal(Call(*other, "DeleteMap", {{"mapToken", map}})), "InvalidUser");
    // The copy has to precede the deletion, after which the token no longer names a map.
    EXPECT_EQ(Call(*author, "CopyMap", {{"mapToken", map}}).at("status"), 0);
    EXPECT_EQ(Call(*author, "DeleteMap", {{"mapToken", map}}).at("status"), 0);
    EXPECT_EQ(Refusal(Call(*author, "DownloadMap", {{"mapToken", map}})), "InvalidToken");
}

TEST_F(ServerActions, ExpertMapsCountPlaysAndClears) {
    auto loop = Player("Expert_One");
    const json list = Call(*loop, "GetExpertMaps");
    ASSERT_EQ(list.at("status"), 0);
    ASSERT_FALSE(list.at("list").empty());
    // A reference into list, which must stay alive and unchanged while the counts are compared.
    const json& first = list.at("list")[0];
    const std::string token = first.at("token");
    const json played = Call(*loop, "PlayExpert", {{"token", token}});
    ASSERT_EQ(played.at("status"), 0) << played;
    // Compared with the count read before the call, so the test does not depend on the seed's
    // numbers: a map listed with 7 plays must now answer 8.
    EXPECT_EQ(played.at("playCount"), first.at("playCount").get<int>() + 1);
    const json cleared = Call(*loop, "CompleteExpert", {{"token", token}});
    ASSERT_EQ(cleared.at("status"), 0) << cleared;
    EXPECT_EQ(cleared.at("clearCount"), first.at("clearCount").get<int>() + 1);
    EXPECT_TRUE(Call(*loop, "GetExpertMaps").at("list")[0].at("clear"));
}

TEST_F(ServerActions, CloudSaveWritesAndOpensTheAccountsProgress) {
    auto loop = Player("Cloudy");
    // Nothing has been saved for this new account yet. The rejected write below gives the same
    // refusal, so the message alone does not tell the two cases apart.
    EXPECT_EQ(Refusal(Call(*loop, "CloudSaveOpen", {{"email", "cloudy@example.com"}})), "GameDataNotFound");
    EXPECT_EQ(Refusal(Call(*loop, "CloudSaveWrite", {{"email", "cloudy@example.com"}, {"data", "not progress"}})),
              "GameDataNotFound");
    EXPECT_EQ(Call(*loop, "CloudSaveWrite", {{"email", "cloudy@example.com"}, {"data", Progress}}).at("status"), 0);
    // Opens with different capitals than the write used; the address must match regardless of
    // case.
    const json opened = Call(*loop, "CloudSaveOpen", {{"email", "Cloudy@Example.com"}});
    ASSERT_EQ(opened.at("status"), 0) << opened;
    EXPECT_EQ(opened.at("data"), Progress);
}

TEST_F(ServerActions, PatchNotesOfThePlayersVersion) {
    // Writes the note straight into the server's database, as this test has no client action for
    // it. The acquired handle is a temporary, dropped at the end of the statement, before the
    // client asks for anything.
    server::notes::SetPatchNotes(*Instance().Pool().Acquire(), "1.2.0", "English", "Faster balls.");
    auto loop = Client();
    // Neither field matches the stored note exactly: version 1.2.3 must find the notes of 1.2.0,
    // and a request for Korean must fall back to the English text.
    const json notes = Call(*loop, "GetPatchNotes", {{"version", "1.2.3"}, {"language", "Korean"}});
    ASSERT_EQ(notes.at("status"), 0) << notes;
    EXPECT_EQ(notes.at("content"), "Faster balls.");
    EXPECT_EQ(notes.at("version"), "1.2.0");
    // Version 1.1.9 is older than the only stored note, and notes of a later version are not
    // offered.
    EXPECT_EQ(Refusal(Call(*loop, "GetPatchNotes", {{"version", "1.1.9"}, {"language", "English"}})),
              "GameDataNotFound");
}

}  // namespace
}  // namespace qv::test
