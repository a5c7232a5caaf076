// SignUp: a new account under a free nickname, signed in at once.
#include <ctime>

#include "server/accounts/accounts.h"

namespace qv::server::accounts {

namespace {

bool NicknameTaken(storage::Database& db, const std::string& key) {
    storage::Query q = db.Prepare("SELECT 1 FROM accounts WHERE nick_key = ?");
    q.Bind(1, key);
    return q.Step();
}

// Looks up bans kept in the database, which the lists behind NicknameRules::Check do not hold. The
// key must be folded, as BanNickname stores it.
bool NicknameBannedByOperator(storage::Database& db, const std::string& key) {
    storage::Query q = db.Prepare("SELECT 1 FROM banned_nicknames WHERE nick_key = ?");
    q.Bind(1, key);
    return q.Step();
}

}  // namespace

// Runs the cheap refusals first, then the hash, then the writes. The returned handler refers to
// accounts, which must outlive it.
ActionHandler SignUpHandler(Accounts& accounts) {
    return [&accounts](const ActionCall& call) -> nlohmann::json {
        const std::string& nick = call.String("nick");
        const std::string& password = call.String("password");
        if (nick.empty() || password.empty()) return Refusal("EmptyNickOrPassword");
        if (auto refused = accounts.Rules().Check(nick)) return Refusal(*refused);
        const auto passwordPoints = DecodeUtf8(password);
        // Passwords share the nickname limits of 2 to 16 code points; one that is not valid UTF-8
        // is also answered as too short.
        if (!passwordPoints || passwordPoints->size() < MinNameLength) return Refusal("ShortPassword");
        if (passwordPoints->size() > MaxNameLength) return Refusal("LongPassword");

        const std::string key = FoldNickname(nick);
        {
            // This connection's scope ends before the hash, so the slow work, and any wait for a
            // slot, does not keep it in use.
            auto db = accounts.Pool().Acquire();
            if (NicknameBannedByOperator(*db, key)) return Refusal("BannedNickname");
            // Checked before the costly hash; the insert below still decides
            // when two sign-ups race for one name.
            if (NicknameTaken(*db, key)) return Refusal("AlreadyUsingNickname");
        }
        const std::string hash = accounts.Hasher().Hash(password);

        auto db = accounts.Pool().Acquire();
        // The account and its first token are committed together, so no account is left behind if
        // issuing the token throws.
        storage::Transaction tx(*db);
        try {
            db->Prepare("INSERT INTO accounts (nick, nick_key, password_hash, created_at) VALUES (?, ?, ?, ?)")
                .Bind(1, nick)
                .Bind(2, key)
                .Bind(3, hash)
                .Bind(4, static_cast<int64_t>(std::time(nullptr)))
                .Run();
        } catch (const storage::ConstraintError&) {
            // Reached when another sign-up took the name after the check above; the loser gets the
            // same answer as if it had come later.
            return Refusal("AlreadyUsingNickname");
        }
        // LastInsertId is read before IssueUserToken runs its own insert, so it still names the
        // account.
        std::string token = IssueUserToken(*db, db->LastInsertId());
        tx.Commit();
        return {{"status", 0}, {"userToken", std::move(token)}};
    };
}

}  // namespace qv::server::accounts
