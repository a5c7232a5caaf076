// Hostile requests through the real endpoint of a whole server: texts made to
// change SQL in every text field of every action, huge and odd values, and
// the tokens and maps of other accounts. The server answers each with a
// status (never a fault), and nothing in its database changes that should not.
#include <httplib.h>

#include "server/tests/envelope_form.h"

#include <gtest/gtest.h>

#include "online/envelope.h"
#include "server/instance/server_instance.h"
#include "server/tests/temp_folder.h"
#include "server/tests/test_database.h"

namespace qv::server {
namespace {

using nlohmann::json;

// Gives each test its own folder, database and running server, so row counts and accounts start
// fresh. The member order matters: members are destroyed in reverse, so the client goes first,
// then the server, and only then the log, database and folder the server uses.
class HostileServer : public ::testing::Test {
protected:
    HostileServer() : database_(temp_.Path()), log_([](const std::string&) {}) {
        SettingsOverrides o;
        o.dataFolder = temp_.Path();
        o.dbUrl = database_.Url();
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = 0;
        // The lookup answers nothing for every name, so no value from outside the test can replace
        // the overrides above.
        ServerSettings settings = LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        InstanceOptions options;
        options.accountLimits.passwordCost = accounts::PasswordCost::Cheapest();
        // Both failure limits are raised far above what the poison test needs. It sends 2 SignIn
        // fields x 7 poisons x 3 tokens = 42 failing sign-ins from one address, 21 of them for the
        // nick "mira"; a low limit could answer in place of the check under test.
        options.accountLimits.failuresPerNick = 1000;
        options.accountLimits.failuresPerAddress = 1000;
        server_ = std::make_unique<ServerInstance>(settings, log_, options);
        server_->Start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
    }

    // Sends one action and returns the answer object. Failures come back as other JSON kinds
    // instead of exceptions: the text "no answer" without a connection, the bare number for an
    // HTTP status other than 200. Callers can therefore test is_object() or compare with
    // json(413).
    json Call(json fields, const std::string& userToken = "") {
        fields["userToken"] = userToken;
        fields["platform"] = "android";
        const std::string data = EncodeRequest(fields, server_->Settings().apiKey);
        // Envelopes over 256 characters travel through EnvelopeForm, shorter ones as plain
        // URL-encoded fields; the 70000-letter poison takes the first way.
        const auto result = data.size() > 256
                                ? client_->Post(ApiPath, qv::server::test::EnvelopeForm(data))
                                : client_->Post(ApiPath, httplib::Params{{"data", data}, {"tempId", "t"}});
        if (!result) return "no answer";
        if (result->status != 200) return result->status;
        // With exceptions turned off, a body that is not JSON gives a discarded value, which also
        // fails is_object().
        return json::parse(result->body, nullptr, false);
    }

    // The table name is joined into the SQL because a name cannot be bound as a parameter, so pass
    // only names fixed in the test. The result is -1 when the query yields no row, which no real
    // count can equal.
    int64_t Count(const std::string& table) {
        auto db = server_->Pool().Acquire();
        storage::Query q = db->Prepare("SELECT COUNT(*) FROM " + table);
        return q.Step() ? q.Int(0) : -1;
    }

    test::TempFolder temp_;
    test::TestDatabase database_;
    RequestLog log_;
    std::unique_ptr<ServerInstance> server_;
    std::unique_ptr<httplib::Client> client_;
};

// Each action of the game with its fields, every text field one to poison.
struct ActionFields {
    const char* action;
    json fields;
};

// Both tokens should name existing maps, so that in a request with several fields only the
// poisoned one is bad. GetMapList is listed once per sort, which lets the poisoned text reach each
// kind of search. Numbers such as slot and rating are sent unchanged, because the loop replaces
// strings only.
std::vector<ActionFields> GameActions(const std::string& mapToken, const std::string& expertToken) {
    return {
        {"SignIn", {{"nick", "mira"}, {"password", "pw pw"}}},
        {"SignUp", {{"nick", "newbie"}, {"password", "pw pw"}}},
        {"GetMapList", {{"sort", "New"}, {"from", 0}, {"text", ""}}},
        {"GetMapList", {{"sort", "Map"}, {"from", 0}, {"text", "a"}}},
        {"GetMapList", {{"sort", "Nick"}, {"from", 0}, {"text", "a"}}},
        {"DownloadMap", {{"mapToken", mapToken}}},
        {"LikeMap", {{"mapToken", mapToken}}},
        {"LikeMapCancel", {{"mapToken", mapToken}}},
        {"PlayMap", {{"mapToken", mapToken}}},
        {"CompleteMap", {{"mapToken", mapToken}}},
        {"RateMap", {{"mapToken", mapToken}, {"rating", 5}}},
        {"DeleteMap", {{"mapToken", mapToken}}},
        {"CopyMap", {{"mapToken", mapToken}}},
        {"CompleteEditorMap", {{"editorToken", "x"}, {"playTime", 3.5}, {"replay", "x"}}},
        {"UploadMap", {{"editorToken", "x"}, {"mapName", "A Map"}, {"mapData", "{}"}}},
        {"PlayExpert", {{"token", expertToken}}},
        {"CompleteExpert", {{"token", expertToken}}},
        {"SaveMap", {{"map", "{}"}, {"mapHash", "x"}, {"slot", 1}}},
        {"CloudSaveWrite", {{"email", "a@b.c"}, {"data", "x"}}},
        {"CloudSaveOpen", {{"email", "a@b.c"}}},
        {"GetPatchNotes", {{"version", "1.0.0"}, {"language", "English"}}},
    };
}

// The entry with a NUL gives its length, 3 + 1 + 4 = 8 bytes; built from the bare literal it would
// end at "nul". The 70000-letter entry can appear as field and token at once, and such a request
// must still get a JSON answer, not a 413.
const std::vector<std::string> Poison{
    "x'); DROP TABLE maps; --",
    "' OR '1'='1",
    "\" OR 1=1 --",
    "%'; DELETE FROM accounts WHERE '%'='",
    std::string("nul\0byte", 8),
    "\xF0\x9F\x8E\xB2 \xED\x95\x9C\xEA\xB8\x80 \\ ; -- /*",
    std::string(70000, 'A'),
};

// Poisons one text field at a time, leaves the rest of the request valid, and compares table sizes
// before and after. A statement that ran as SQL would show up as a fault, as an accepted request
// or as a changed row count.
TEST_F(HostileServer, TextsMadeToChangeSqlChangeNothing) {
    const std::string mira = Call({{"action", "SignUp"}, {"nick", "mira"}, {"password", "pw pw"}}).value("userToken", "");
    ASSERT_FALSE(mira.empty());
    const json listed = Call({{"action", "GetMapList"}, {"sort", "New"}, {"from", 0}, {"text", ""}});
    const std::string mapToken = listed.at("maps").at(0).at("token");
    const std::string expertToken =
        Call({{"action", "GetExpertMaps"}}).at("list").at(0).value("token", std::string("none"));
    const std::vector<std::string> tables{"maps", "accounts", "expert_maps", "user_tokens", "map_likes"};
    std::map<std::string, int64_t> before;
    // The baseline is taken after mira's sign-up, so her own rows are already in it and any later
    // difference comes from the poisoned requests.
    for (const auto& t : tables) before[t] = Count(t);

    int sent = 0;
    for (const ActionFields& a : GameActions(mapToken, expertToken)) {
        for (const auto& [name, value] : a.fields.items()) {
            // SignUp is left out because a new nick with a strange password could be a proper
            // sign-up, which would add an account and upset the counts. Its nickname case is
            // checked separately after the loop.
            if (!value.is_string() || a.action == std::string("SignUp")) continue;
            for (const std::string& poison : Poison) {
                // A fresh copy for each poison keeps the other fields at their good values.
                json fields = a.fields;
                fields["action"] = a.action;
                fields[name] = poison;
                // Each request goes out without a token, as mira and with the poison as token.
                // Mira's turn matters most, since a valid account gets past the sign-in check and
                // the poisoned field reaches the code behind it.
                for (const std::string& token : {std::string(), mira, poison}) {
                    const json answer = Call(fields, token);
                    ++sent;
                    ASSERT_TRUE(answer.is_object()) << a.action << " " << name << ": " << answer;
                    ASSERT_TRUE(answer.contains("status") && answer["status"].is_number_integer()) << answer;
                    // A status of -1 is what this test takes as a fault inside the action; an
                    // ordinary refusal has another non-zero status.
                    EXPECT_NE(answer["status"], -1) << a.action << " " << name << " faulted";
                    if (a.action == std::string("GetMapList") || a.action == std::string("GetPatchNotes")) {
                        // A search or a language is free text: it finds nothing.
                        // (New lists everything whatever the text.)
                        EXPECT_TRUE(fields.value("sort", "") == "New" || answer.value("maps", json::array()).empty()) << a.action << " " << name << " " << fields.dump().substr(0, 120) << " -> " << answer.dump().substr(0, 200);
                        EXPECT_EQ(answer.value("content", ""), "") << a.action << " " << name;
                    } else {
                        // Outside the two free-text actions a poisoned field must be refused, even
                        // with mira's valid token, so status 0 would mean the text was accepted.
                        EXPECT_NE(answer["status"], 0) << a.action << " " << name << " took " << poison.substr(0, 40);
                    }
                }
            }
        }
    }
    // Guards against a loop that silently skips its work. The table has 30 text fields outside
    // SignUp, so 30 x 7 poisons x 3 tokens gives 630 requests.
    EXPECT_GT(sent, 300);
    for (const auto& t : tables) EXPECT_EQ(Count(t), before[t]) << t;
    // A nickname made of SQL is refused by the nickname rules, not run.
    EXPECT_EQ(Call({{"action", "SignUp"}, {"nick", "a' OR '1'='1"}, {"password", "pw pw"}}).value("message", ""),
              "InvalidCharacter");
    EXPECT_EQ(Call({{"action", "SignIn"}, {"nick", "' OR '1'='1"}, {"password", "' OR '1'='1"}}).value("message", ""),
              "WrongNickOrPassword");
}

// Uses two accounts and a seed map that belongs to neither. The steps build on each other: the
// rating checks need the PlayMap before them, and the upload checks need an editor token that
// nobody has cleared.
TEST_F(HostileServer, OddValuesAndOtherAccountsThingsAreRefused) {
    const std::string mira = Call({{"action", "SignUp"}, {"nick", "mira"}, {"password", "pw pw"}}).value("userToken", "");
    const std::string bo = Call({{"action", "SignUp"}, {"nick", "bo"}, {"password", "pw pw"}}).value("userToken", "");
    const json listed = Call({{"action", "GetMapList"}, {"sort", "New"}, {"from", 0}, {"text", ""}});
    const std::string seedMap = listed.at("maps").at(0).at("token");
    // Deleting or copying someone else's map.
    EXPECT_EQ(Call({{"action", "DeleteMap"}, {"mapToken", seedMap}}, mira).value("status", 0), 2);
    EXPECT_EQ(Call({{"action", "CopyMap"}, {"mapToken", seedMap}}, mira).value("status", 0), 2);
    // Rating before playing, and a rating out of range.
    EXPECT_EQ(Call({{"action", "RateMap"}, {"mapToken", seedMap}, {"rating", 5}}, mira).value("message", ""),
              "NotPlayedMap");
    // The fallback is the opposite of the expected value, so an answer without a status fails too.
    // This play also has to succeed before the loop below, or each rating would be refused as
    // NotPlayedMap instead of InvalidRating.
    EXPECT_EQ(Call({{"action", "PlayMap"}, {"mapToken", seedMap}}, mira).value("status", 1), 0);
    for (const int64_t rating : {int64_t{0}, int64_t{6}, int64_t{-1}, int64_t{1} << 40}) {
        EXPECT_EQ(Call({{"action", "RateMap"}, {"mapToken", seedMap}, {"rating", rating}}, mira).value("message", ""),
                  "InvalidRating")
            << rating;
    }
    // Paging from far away or backwards.
    for (const int64_t from : {int64_t{-20}, int64_t{1} << 50}) {
        EXPECT_EQ(Call({{"action", "GetMapList"}, {"sort", "New"}, {"from", from}, {"text", ""}}).value("message", ""),
                  "NoMoreMap")
            << from;
    }
    // An upload with an editor token that was never cleared, or another account's.
    const std::string editorToken = Call({{"action", "GetEditorToken"}}, mira).value("editorToken", "");
    ASSERT_FALSE(editorToken.empty());
    // The same request is sent by both accounts. For mira, who was given the token, it fails
    // because the map was never cleared; for bo it fails with status 2 because the token is not
    // his.
    const json upload{{"action", "UploadMap"}, {"editorToken", editorToken}, {"mapName", "Mine"}, {"mapData", "{}"}};
    EXPECT_EQ(Call(upload, mira).value("message", ""), "NotClearedMap");
    EXPECT_EQ(Call({{"action", "CompleteEditorMap"}, {"editorToken", editorToken}, {"playTime", 9.0}}, bo)
                  .value("status", 0),
              2);
    EXPECT_EQ(Call(upload, bo).value("status", 0), 2);
    // A slot of another number, and a save whose hash does not match.
    EXPECT_EQ(Call({{"action", "LoadMap"}, {"slot", 11}}, mira).value("message", ""), "InvalidSlot");
    EXPECT_EQ(Call({{"action", "SaveMap"}, {"map", "{}"}, {"mapHash", "0"}, {"slot", 1}}, mira).value("message", ""),
              "InvalidMapHash");
    // Wrong types and a body past the cap: a status and a message, the server still serving.
    EXPECT_EQ(Call({{"action", "LoadMap"}, {"slot", "1"}}, mira).value("status", 0), 1);
    EXPECT_EQ(Call({{"action", "GetMapList"}, {"sort", 1}, {"from", 0}, {"text", ""}}).value("status", 0), 1);
    // 5 << 20 is 5242880 letters, and Base64 adds a third, so the body is about 7 million
    // characters. Call() returns the bare status here, hence the comparison with a number.
    EXPECT_EQ(Call({{"action", "SignIn"}, {"nick", std::string(5 << 20, 'n')}, {"password", "x"}}), json(413));
    // Sent on the same client right after the oversized body, to show that the server still
    // answers normal requests.
    EXPECT_EQ(Call({{"action", "GuestSignIn"}}).value("status", 1), 0);
}

}  // namespace
}  // namespace qv::server
