// Cloud saves over real loopback HTTP against a real database file.
#include <gtest/gtest.h>

#include "server/cloud/cloud.h"
#include "server/tests/api_server.h"

namespace qv::server::cloud {
namespace {

using nlohmann::json;
using test::ApiServer;

// World 1: level 1 cleared on both difficulties, level 2 skipped.
const std::string Progress = "Cg4IARIECAEQBhIECAIQAQ==";
const std::string OtherProgress = "";  // no progress at all is a progress text too

// GoogleTest builds the fixture anew for each test, so every test has an ApiServer object of its
// own. `user` in the helpers is the token that SignUp returned, not the nickname.
class Cloud : public ::testing::Test {
protected:
    Cloud() : api_([](ActionTable& t, storage::DatabasePool& p) { AddCloudActions(t, p); }) {}
    json Write(const std::string& user, const std::string& email, const std::string& data) {
        return api_.Call("CloudSaveWrite", {{"email", email}, {"data", data}}, user);
    }
    json Open(const std::string& user, const std::string& email) {
        return api_.Call("CloudSaveOpen", {{"email", email}}, user);
    }
    // The whole object is compared, so an extra or missing field in the answer fails the test as
    // well.
    static json Data(const std::string& data) { return {{"status", 0}, {"data", data}}; }
    ApiServer api_;
};

TEST_F(Cloud, ASaveComesBackToItsAccountOnlyAndIsReplacedByItsAccountOnly) {
    const std::string mira = api_.SignUp("mira");
    const std::string oskar = api_.SignUp("oskar");
    // Written with a leading space and capitals, then opened in plain lower case: both calls must
    // reduce the address to the same key.
    EXPECT_EQ(Write(mira, " Mira@Example.com", Progress), json({{"status", 0}}));
    EXPECT_EQ(Open(mira, "mira@example.com"), Data(Progress));
    // Oskar names the same address: he finds nothing, and his write is his own.
    EXPECT_EQ(Open(oskar, "mira@example.com"), ApiServer::Refused("GameDataNotFound"));
    // Both accounts now hold a row under the same e-mail key. The next two opens show that each
    // gets its own text back.
    EXPECT_EQ(Write(oskar, "mira@example.com", OtherProgress), json({{"status", 0}}));
    EXPECT_EQ(Open(oskar, "MIRA@example.com"), Data(OtherProgress));
    EXPECT_EQ(Open(mira, "mira@example.com"), Data(Progress));
    // Mira's own later save replaces hers.
    EXPECT_EQ(Write(mira, "mira@example.com", OtherProgress), json({{"status", 0}}));
    EXPECT_EQ(Open(mira, "mira@example.com"), Data(OtherProgress));
}

TEST_F(Cloud, EveryRefusal) {
    const std::string mira = api_.SignUp("mira");
    // A token from the server's own guest call, sent as "guestToken" with no user token beside it,
    // must still be refused.
    const std::string guest = api_.Guest();
    const std::string e = "mira@example.com";
    // `what` is printed when a case fails, and `key` is the refusal expected for `answer`.
    struct Case {
        const char* what;
        json answer;
        const char* key;
    };
    // The calls run while this array is being built, from top to bottom, before the loop compares
    // anything. The last case depends on that order: it finds no save only if each earlier write
    // to Mira's address was refused. The oversized text must be refused for its length, which
    // shows that the size is checked before the progress is parsed.
    const Case cases[] = {
        {"no user token", Write("", e, Progress), "InvalidUser"},
        {"a token the server never made", Write(std::string(32, 'a'), e, Progress), "InvalidUser"},
        {"a guest token",
         api_.Call("CloudSaveWrite", {{"email", e}, {"data", Progress}, {"guestToken", guest}}),
         "InvalidUser"},
        {"open without a user token", Open("", e), "InvalidUser"},
        {"empty e-mail", Write(mira, "  ", Progress), "EmptyEmailAddress"},
        {"open with an empty e-mail", Open(mira, ""), "EmptyEmailAddress"},
        {"not a progress text", Write(mira, e, "{\"not\":\"progress\"}"), "GameDataNotFound"},
        {"damaged progress", Write(mira, e, Progress.substr(0, 12)), "GameDataNotFound"},
        {"too large", Write(mira, e, std::string(MaxDataBytes + 1, 'A')), "TooLargeDataSize"},
        {"too long an e-mail", Write(mira, std::string(MaxEmailBytes + 1, 'm'), Progress),
         "TooLargeDataSize"},
        {"no save yet", Open(mira, e), "GameDataNotFound"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, ApiServer::Refused(c.key)) << c.what;
}

}  // namespace
}  // namespace qv::server::cloud
