// Verified best times and map reports through a whole server over loopback:
// a clear's replay is played on the map as stored, only a clear that plays
// through is kept, faster ones replace slower ones; reports from enough
// accounts hide a map.
#include <httplib.h>

#include "server/tests/envelope_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "online/envelope.h"
#include "play/replay.h"
#include "server/accounts/accounts.h"
#include "server/instance/server_instance.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server::records {
namespace {

using nlohmann::json;

// Reads the seed maps from the assets folder that the fixture also gives the server, so the tests
// know the names, documents and replays behind the imported maps. A missing file leaves the text
// empty, and parsing then throws.
json Seed() {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "Seed" / "Maps.json");
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The first seed map of a kind: its name, document and recorded clear.
const json& SeedMap(const json& seed, const std::string& kind) {
    // The result refers into the given seed, so the seed must outlive it; the fixture keeps it in
    // seed_. Maps without a replay are passed over because the tests need a recorded clear.
    for (const json& m : seed.at("maps")) {
        if (m.at("kind") == kind && !m.value("replay", "").empty()) return m;
    }
    throw std::runtime_error("no seed map of kind " + kind);
}

// Runs a fresh server for each test, so the boards start empty and ranks can be checked as exact
// numbers. The client and server are declared last and thus destroyed before the log, database and
// folder they depend on.
class RecordsServer : public ::testing::Test {
protected:
    RecordsServer() : database_(temp_.Path()), log_([](const std::string&) {}), seed_(Seed()) {
        SettingsOverrides o;
        o.dataFolder = temp_.Path();
        o.dbUrl = database_.Url();
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = 0;
        ServerSettings settings = LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        InstanceOptions options;
        options.accountLimits.passwordCost = accounts::PasswordCost::Cheapest();
        server_ = std::make_unique<ServerInstance>(settings, log_, options);
        server_->Start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        client_->set_tcp_nodelay(true);
    }

    // Any transport failure or status other than 200 becomes null. Calling at() or value() on null
    // throws, so a lost answer fails the test at the place where it is used.
    json Call(const std::string& action, json fields, const std::string& userToken = "") {
        fields["action"] = action;
        fields["userToken"] = userToken;
        fields["platform"] = "android";
        const std::string data = EncodeRequest(fields, server_->Settings().apiKey);
        // Replays can be long, so each call uses the form from EnvelopeForm, whatever its size.
        const auto result = client_->Post(ApiPath, qv::server::test::EnvelopeForm(data));
        if (!result || result->status != 200) return nullptr;
        return json::parse(result->body);
    }
    // Returns an empty token when the sign-up is refused; later calls would then run without an
    // account.
    std::string SignUp(const std::string& nick) {
        return Call("SignUp", {{"nick", nick}, {"password", "pw pw"}}).value("userToken", "");
    }
    // Searches by map name and takes the first hit. An empty result makes at(0) throw, so a map
    // that was not imported stops the test here.
    std::string StoreToken(const std::string& name) {
        const json found = Call("GetMapList", {{"sort", "Map"}, {"from", 0}, {"text", name}});
        return found.at("maps").at(0).at("token");
    }
    // Looks for an exact name in the whole expert list and returns an empty text when there is
    // none, which the caller has to check.
    std::string ExpertToken(const std::string& name) {
        const json experts = Call("GetExpertMaps", json::object());
        for (const json& e : experts.at("list")) {
            if (e.at("name") == name) return e.at("token");
        }
        return "";
    }
    json Board(const std::string& board, const std::string& token, const std::string& user = "") {
        return Call("GetBestTimes", {{"board", board}, {"token", token}}, user);
    }

    test::TempFolder temp_;
    test::TestDatabase database_;
    RequestLog log_;
    json seed_;
    std::unique_ptr<ServerInstance> server_;
    std::unique_ptr<httplib::Client> client_;
};

// Two accounts clear the same map with the same key presses. That gives equal times first, then a
// board where bo's time is lowered by hand, so both the order of equal times and the keeping of
// the faster time can be checked.
TEST_F(RecordsServer, AStoreClearWithItsReplayIsPlayedThroughAndKeptAsTheBest) {
    const json& map = SeedMap(seed_, "store");
    const std::string token = StoreToken(map.at("name"));
    const std::string mira = SignUp("mira");
    const std::string bo = SignUp("bo");
    ASSERT_EQ(Call("PlayMap", {{"mapToken", token}}, mira).at("status"), 0);

    const json cleared = Call("CompleteMap", {{"mapToken", token}, {"replay", map.at("replay")}}, mira);
    ASSERT_EQ(cleared.at("status"), 0) << cleared;
    ASSERT_TRUE(cleared.at("verified").get<bool>()) << cleared;
    const double time = cleared.at("time");
    // Times in answers are in seconds, while the table edited below stores milliseconds.
    EXPECT_GT(time, 0.5);
    EXPECT_EQ(cleared.at("best"), time);
    EXPECT_EQ(cleared.at("rank"), 1);

    // The same route recorded on the map as the download hands it out.
    const std::string canonical = json::parse(map.at("document").get<std::string>()).dump();
    std::string why;
    const auto recorded = Replay::Parse(map.at("replay").get<std::string>(), why);
    ASSERT_TRUE(recorded) << why;
    // Bo's replay has the seed's key presses but is bound to the document after parsing and
    // dumping, whose spacing and key order may differ from the stored text. It must be verified
    // all the same.
    const json second = Call("CompleteMap", {{"mapToken", token}, {"replay", Replay::Of(canonical, recorded->keys).ToText()}}, bo);
    EXPECT_TRUE(second.at("verified").get<bool>()) << second;
    EXPECT_EQ(second.at("rank"), 2) << "as fast, but kept later";

    const json board = Board("store", token, bo);
    ASSERT_EQ(board.at("status"), 0) << board;
    ASSERT_EQ(board.at("top").size(), 2u);
    EXPECT_EQ(board.at("top")[0].at("nick"), "mira");
    EXPECT_EQ(board.at("top")[1].at("nick"), "bo");
    EXPECT_EQ(board.at("mine").at("rank"), 2);
    EXPECT_TRUE(board.at("authorRoute").get<bool>());
    // Without a user token the board still lists the top times, but there is no account to fill
    // "mine".
    EXPECT_TRUE(Board("store", token).at("mine").is_null());

    // A kept time only gives way to a faster one.
    {
        // Writes 1500 ms straight into bo's row, a time his replay does not reach. The block ends
        // the use of the pooled connection before the next request.
        auto db = server_->Pool().Acquire();
        db->Prepare("UPDATE store_best_times SET time_ms = 1500 WHERE account_id = (SELECT id FROM accounts WHERE nick = 'bo')")
            .Run();
    }
    // The replay itself is verified again at its own, slower time. The kept 1500 ms must survive,
    // so "best" reads 1500 / 1000 = 1.5 and bo moves ahead of mira.
    const json slower = Call("CompleteMap", {{"mapToken", token}, {"replay", map.at("replay")}}, bo);
    EXPECT_EQ(slower.at("best"), 1.5);
    EXPECT_EQ(Board("store", token).at("top")[0].at("nick"), "bo");

    // The author's route plays the map as uploaded.
    const json route = Call("GetAuthorRoute", {{"mapToken", token}});
    EXPECT_EQ(route.value("replay", ""), map.at("replay"));
}

// Separates two results of a clear: it counts with status 0 whatever the replay is, but a time is
// kept only when the replay plays through.
TEST_F(RecordsServer, ReplaysThatDoNotClearTheStoredMapKeepNoTime) {
    const json& map = SeedMap(seed_, "store");
    const std::string token = StoreToken(map.at("name"));
    const std::string mira = SignUp("mira");
    std::string why;
    const auto recorded = Replay::Parse(map.at("replay").get<std::string>(), why);
    ASSERT_TRUE(recorded);
    const std::string document = map.at("document");
    const std::string keys = recorded->keys;
    // The four cases fail in different ways: text that is no replay, good keys bound to another
    // document, the right document with only the first quarter of the keys (400 characters would
    // leave 100), and the right document with no keys.
    for (const std::string& replay :
         {std::string("not a replay"), Replay::Of("{\"other\":1}", keys).ToText(),
          Replay::Of(document, keys.substr(0, keys.size() / 4)).ToText(), Replay::Of(document, "").ToText()}) {
        const json answer = Call("CompleteMap", {{"mapToken", token}, {"replay", replay}}, mira);
        EXPECT_EQ(answer.at("status"), 0) << "the clear still counts";
        EXPECT_FALSE(answer.at("verified").get<bool>()) << replay.substr(0, 80);
    }
    // The server is new and all four attempts were on this map, so a single wrongly kept time
    // would show here.
    EXPECT_TRUE(Board("store", token).at("top").empty());
    // A clear without a replay answers as it always did.
    EXPECT_EQ(Call("CompleteMap", {{"mapToken", token}}, mira), json({{"status", 0}}));
    // An unknown board name with a good token and a good board with an unknown token get the same
    // message.
    EXPECT_EQ(Board("nowhere", token).value("message", ""), "CannotFoundMap");
    EXPECT_EQ(Board("store", "no-such-map").value("message", ""), "CannotFoundMap");
}

// Follows the store test on the expert side, with its own actions, token list and board name. As
// this is the first clear on a fresh server, both the clear count and the rank must be 1.
TEST_F(RecordsServer, AnExpertClearWithItsReplayIsKeptOnTheExpertBoard) {
    const json& map = SeedMap(seed_, "expert");
    const std::string token = ExpertToken(map.at("name"));
    // ExpertToken() gives an empty text for a name it cannot find; stopping here keeps that from
    // looking like a refused play.
    ASSERT_FALSE(token.empty());
    const std::string mira = SignUp("mira");
    ASSERT_EQ(Call("PlayExpert", {{"token", token}}, mira).at("status"), 0);
    const json cleared = Call("CompleteExpert", {{"token", token}, {"replay", map.at("replay")}}, mira);
    ASSERT_EQ(cleared.at("status"), 0);
    EXPECT_EQ(cleared.at("clearCount"), 1);
    EXPECT_TRUE(cleared.at("verified").get<bool>()) << cleared;
    const json board = Board("expert", token, mira);
    ASSERT_EQ(board.at("top").size(), 1u);
    EXPECT_EQ(board.at("mine").at("rank"), 1);
    // Unlike the store map above, the expert map has no author route to offer.
    EXPECT_FALSE(board.at("authorRoute").get<bool>());
}

// Walks one map from visible to hidden. Refused reports come in between the accepted ones to show
// that they do not count towards hiding it.
TEST_F(RecordsServer, ReportsOfEnoughAccountsHideAMapItsAuthorSeesWhy) {
    const json& map = SeedMap(seed_, "store");
    const std::string token = StoreToken(map.at("name"));
    auto report = [&](const std::string& user, const std::string& reason) {
        return Call("ReportMap", {{"mapToken", token}, {"reason", reason}}, user);
    };
    const std::string a = SignUp("reporter1");
    const std::string b = SignUp("reporter2");
    const std::string c = SignUp("reporter3");
    const std::string guest = Call("GuestSignIn", json::object()).value("guestToken", "");
    // A refused reason leaves no trace: the same account can still report the map properly two
    // steps later.
    EXPECT_EQ(report(a, "Boring").value("message", ""), "InvalidReportReason");
    EXPECT_EQ(Call("ReportMap", {{"mapToken", token}, {"reason", "Spam"}, {"guestToken", guest}}).value("message", ""),
              "InvalidUser");
    EXPECT_EQ(report(a, "Copied"), json({{"status", 0}, {"hidden", false}}));
    // One account counts once per map, even with another reason. Were this second report counted,
    // b's report would be the third and would already hide the map.
    EXPECT_EQ(report(a, "Spam").value("message", ""), "AlreadyReportedMap");
    EXPECT_EQ(report(b, "Copied"), json({{"status", 0}, {"hidden", false}}));
    // The third accepted report, from a third account, hides the map. By now "Copied" has been
    // given twice and "Broken" once, and the reason shown to the author below names "Copied".
    EXPECT_EQ(report(c, "Broken"), json({{"status", 0}, {"hidden", true}}));
    EXPECT_EQ(Call("DownloadMap", {{"mapToken", token}}, a).value("message", ""), "InvalidToken");

    // The author (a seed account) sees it in their own list, with the reason.
    std::string author;
    {
        // The test has no password for the seed account, so it finds the owner of the map and
        // issues a token directly in the database. The block releases the connection before the
        // next call.
        auto db = server_->Pool().Acquire();
        storage::Query q = db->Prepare("SELECT owner_id FROM maps WHERE token = ?");
        q.Bind(1, token);
        ASSERT_TRUE(q.Step());
        author = accounts::IssueUserToken(*db, q.Int(0));
    }
    EXPECT_EQ(report(author, "Spam").value("message", ""), "InvalidToken");
    bool seen = false;
    const json mine = Call("GetMapList", {{"sort", "MyMap"}, {"from", 0}, {"text", ""}}, author);
    for (const json& item : mine.at("maps")) {
        // The seed account may own other maps, which are skipped.
        if (item.at("token") != token) continue;
        seen = true;
        EXPECT_TRUE(item.at("hidden").get<bool>());
        EXPECT_EQ(item.at("hiddenReason"), "Reported by players: Copied");
    }
    // Without this check the loop would pass even if the hidden map were absent from the author's
    // list.
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace qv::server::records
