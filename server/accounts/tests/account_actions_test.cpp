// The account actions over real loopback HTTP against a real database file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/accounts/accounts.h"
#include "server/accounts/admin.h"
#include "server/tests/api_server.h"

namespace qv::server::accounts {
namespace {

using nlohmann::json;

// Gives each test its own ApiServer and helpers that send an action and return the JSON answer.
// The tests also reach the database through pool_, to check what was stored or to act as an
// operator.
class AccountServer : public ::testing::Test {
protected:
    // pool_ points into api_, so api_ has to stay declared before it: members are initialized in
    // declaration order.
    AccountServer() : api_([](ActionTable&, storage::DatabasePool&) {}, 4), pool_(&api_.Pool()) {}

    json Call(const std::string& action, json fields, const std::string& userToken = "") {
        return api_.Call(action, std::move(fields), userToken);
    }
    json SignUp(const std::string& nick, const std::string& password) {
        return Call("SignUp", {{"nick", nick}, {"password", password}});
    }
    json SignIn(const std::string& nick, const std::string& password) {
        return Call("SignIn", {{"nick", nick}, {"password", password}});
    }
    // Compared with the whole answer, so an extra field in a refusal fails the test too.
    static json Refused(const char* key) { return {{"status", 2}, {"message", key}}; }

    // What the database keeps: the file's bytes, or every row of the
    // account tables as the server's text.
    std::string DatabaseBytes() const {
        std::string all;
        if (api_.Database().Postgresql()) {
            auto db = pool_->Acquire();
            for (const char* table : {"accounts", "user_tokens", "guests"}) {
                // Casting the table alias turns a whole row into one text, so a new column is
                // searched without a change here.
                storage::Query rows = db->Prepare(std::string("SELECT CAST(t AS TEXT) FROM ").append(table).append(" t"));
                while (rows.Step()) all.append(rows.Text(0));
            }
            return all;
        }
        // SQLite may keep recent writes in the "-wal" file until a checkpoint, so the main file
        // alone could miss them. A file that is not there adds nothing.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(api_.Folder() / (std::string("quorvel.db") + suffix), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }

    test::ApiServer api_;
    storage::DatabasePool* pool_;
};

// The default of -9 keeps an answer without a status from passing as success. The contains check
// must come before the read, since indexing a const json by a missing key is undefined.
bool IsToken(const json& answer, const char* field) {
    return answer.value("status", -9) == 0 && answer.contains(field) && LooksLikeToken(answer[field].get<std::string>());
}

TEST_F(AccountServer, SignUpThenSignInGiveTokensThatNameTheAccount) {
    // The "ë" makes the test cover folding outside ASCII: "ZOË_7" and "zoë_7" have to reach the
    // same key.
    const json up = SignUp("Zoë_7", "pass word");
    ASSERT_TRUE(IsToken(up, "userToken")) << up;
    // The nickname is matched without letter case; every sign-in is a new token.
    const json in = SignIn("ZOË_7", "pass word");
    ASSERT_TRUE(IsToken(in, "userToken")) << in;
    EXPECT_NE(in["userToken"], up["userToken"]);
    // The nickname folds but the password does not, so one capital letter makes it wrong.
    EXPECT_EQ(SignIn("zoë_7", "Pass word"), Refused("WrongNickOrPassword"));
    EXPECT_EQ(SignIn("nobody", "pass word"), Refused("WrongNickOrPassword"));

    auto db = pool_->Acquire();
    for (const json& answer : {up, in}) {
        const auto user = FindUser(*db, answer["userToken"].get<std::string>());
        ASSERT_TRUE(user.has_value());
        // The nickname comes back as typed at sign-up, not in its folded form.
        EXPECT_EQ(user->nick, "Zoë_7");
    }
    // Has the shape of a token, so it passes LooksLikeToken and the miss comes from the database.
    EXPECT_FALSE(FindUser(*db, std::string(32, 'a')).has_value());

    // The file holds the tokens' hashes and the password's Argon2id hash,
    // never the texts themselves.
    const std::string bytes = DatabaseBytes();
    EXPECT_EQ(bytes.find(up["userToken"].get<std::string>()), std::string::npos);
    EXPECT_EQ(bytes.find(in["userToken"].get<std::string>()), std::string::npos);
    // Finding the digest also shows that DatabaseBytes read something; on an empty text the
    // searches for absent strings would pass unnoticed.
    EXPECT_NE(bytes.find(TokenHash(up["userToken"].get<std::string>())), std::string::npos);
    EXPECT_EQ(bytes.find("pass word"), std::string::npos);
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST_F(AccountServer, GuestSignInMakesADistinctGuestEachTime) {
    const json first = Call("GuestSignIn", json::object());
    const json second = Call("GuestSignIn", json::object());
    ASSERT_TRUE(IsToken(first, "guestToken")) << first;
    ASSERT_TRUE(IsToken(second, "guestToken")) << second;
    auto db = pool_->Acquire();
    const auto a = FindGuest(*db, first["guestToken"].get<std::string>());
    const auto b = FindGuest(*db, second["guestToken"].get<std::string>());
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // Guest and user tokens look alike but live in separate tables, so a guest token must not name
    // an account.
    EXPECT_FALSE(FindUser(*db, first["guestToken"].get<std::string>()).has_value());
    EXPECT_EQ(DatabaseBytes().find(first["guestToken"].get<std::string>()), std::string::npos);
}

TEST_F(AccountServer, SignUpRefusesWithTheKeyTheGameShows) {
    // These two accounts are needed below: "Taken" for the clash of names, "Old_Villain" for a ban
    // on a name in use.
    ASSERT_EQ(SignUp("Taken", "pw").value("status", -9), 0);
    ASSERT_EQ(SignUp("Old_Villain", "pw").value("status", -9), 0);
    {
        auto db = pool_->Acquire();
        // The operator's ban, in another letter case than the sign-up below.
        EXPECT_TRUE(BanNickname(*db, "Villain").added);
        // Folds to the key banned just before, so no row is added.
        EXPECT_FALSE(BanNickname(*db, "villain").added);
        // A name already in use stays with its account.
        EXPECT_EQ(BanNickname(*db, "old_villain").existingAccount, ListUsers(*db).at(1).id);
        // ListUsers orders by id, so index 1 is the second sign-up. The ban left its nickname as
        // it was.
        EXPECT_EQ(ListUsers(*db).at(1).nick, "Old_Villain");
    }
    // Each row breaks one rule, so the expected key does not depend on the order of the checks.
    // "abcdefghijklmnopq" has 17 letters, one over the limit; "Moderator" is on the built-in list,
    // while "VILLAIN" is refused through the ban made above.
    const struct {
        const char* nick;
        const char* password;
        const char* key;
    } cases[] = {
        {"", "pw", "EmptyNickOrPassword"},       {"Someone", "", "EmptyNickOrPassword"},
        {"tAKEN", "pw", "AlreadyUsingNickname"}, {"no spaces", "pw", "InvalidCharacter"},
        {"x", "pw", "ShortNickname"},            {"abcdefghijklmnopq", "pw", "LongNickname"},
        {"Someone", "p", "ShortPassword"},       {"Someone", "ppppppppppppppppp", "LongPassword"},
        {"ShitLord", "pw", "ProfaneName"},       {"Moderator", "pw", "BannedNickname"},
        {"VILLAIN", "pw", "BannedNickname"},
    };
    for (const auto& c : cases) EXPECT_EQ(SignUp(c.nick, c.password), Refused(c.key)) << c.nick << " / " << c.password;
    // Shows that the limit itself is allowed, and that the refused attempts above left "Someone"
    // free.
    EXPECT_EQ(SignUp("Someone", "pppppppppppppppp").value("status", -9), 0) << "16 characters are fine";
    EXPECT_EQ(SignIn("", "pw"), Refused("EmptyNickOrPassword"));
    // Sign-in does not consult the bans, so the account whose name was banned still gets a token.
    EXPECT_TRUE(IsToken(SignIn("old_villain", "pw"), "userToken"));
    // An absent field is answered with status 1, unlike the empty password above, which reaches
    // the handler and gets its status 2.
    EXPECT_EQ(Call("SignUp", {{"nick", "Someone"}}), json({{"status", 1}, {"message", "MissingField: password"}}));
}

TEST_F(AccountServer, RepeatedFailuresLockTheNicknameButNotOthers) {
    ASSERT_EQ(SignUp("Target", "right").value("status", -9), 0);
    ASSERT_EQ(SignUp("Bystander", "right").value("status", -9), 0);
    // Five failures reach the limit for one nickname. They are made as "target" and checked as
    // "Target", since the counter uses the folded key.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("target", "wrong"), Refused("WrongNickOrPassword"));
    // Locked even with the right password; another nickname from the same
    // address still signs in (its 20 failures are not reached).
    EXPECT_EQ(SignIn("Target", "right"), Refused("TooManyAttempts"));
    // The locked attempt returned before any failure was counted, so the address still stands at
    // 5. This success clears only the nickname's failures, not the address's.
    EXPECT_TRUE(IsToken(SignIn("Bystander", "right"), "userToken"));
    // The address limit: failures spread over many nicknames.
    for (int i = 0; i < 15; ++i) SignIn("ghost" + std::to_string(i), "x1");
    // The 5 failures for "target" and 15 for the ghosts make 20, the address limit. Each ghost
    // name fails once and "Bystander" has no failures, so only the address can cause this refusal.
    EXPECT_EQ(SignIn("Bystander", "right"), Refused("TooManyAttempts"));
}

}  // namespace
}  // namespace qv::server::accounts
