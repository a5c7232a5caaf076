// SignIn: a nickname and its password give a new user token. An unknown
// nickname and a wrong password get the same answer after the same work.
// Too many failures for one nickname or from one address within the window
// are refused, without a look at the password, until the window passes.
#include <optional>

#include "server/accounts/accounts.h"

namespace qv::server::accounts {

namespace {

struct Stored {
    int64_t id;
    std::string hash;
};

std::optional<Stored> FindAccount(storage::Database& db, const std::string& key) {
    storage::Query q = db.Prepare("SELECT id, password_hash FROM accounts WHERE nick_key = ?");
    q.Bind(1, key);
    if (!q.Step()) return std::nullopt;
    return Stored{q.Int(0), q.Text(1)};
}

}  // namespace

ActionHandler SignInHandler(Accounts& accounts) {
    return [&accounts](const ActionCall& call) -> nlohmann::json {
        const std::string& nick = call.String("nick");
        const std::string& password = call.String("password");
        if (nick.empty() || password.empty()) return Refusal("EmptyNickOrPassword");

        const std::string key = FoldNickname(nick);
        const std::string address(call.Address());
        if (accounts.NickFailures().Blocked(key) || accounts.AddressFailures().Blocked(address)) {
            return Refusal("TooManyAttempts");
        }

        std::optional<Stored> stored;
        {
            auto db = accounts.Pool().Acquire();
            stored = FindAccount(*db, key);
        }
        bool right = false;
        if (stored) {
            right = accounts.Hasher().Verify(stored->hash, password);
        } else {
            accounts.Hasher().VerifyNothing(password);
        }
        if (!right) {
            accounts.NickFailures().Fail(key);
            accounts.AddressFailures().Fail(address);
            return Refusal("WrongNickOrPassword");
        }
        accounts.NickFailures().Forget(key);
        auto db = accounts.Pool().Acquire();
        return {{"status", 0}, {"userToken", IssueUserToken(*db, stored->id)}};
    };
}

}  // namespace qv::server::accounts
