/*
 * Builds the state the account handlers share and turns tokens into identities. The handlers
 * registered here keep a reference to one Accounts, so it must outlive the action table. A token
 * leaves the server as plain text but is stored and searched for by its TokenHash, so issuing and
 * lookup must go on using the same digest. FindCaller joins the two lookups and prefers the user.
 */
#include "server/accounts/accounts.h"

#include <ctime>

namespace qv::server::accounts {

Accounts::Accounts(storage::DatabasePool& pool, NicknameRules rules, AccountLimits limits)
    : pool_(pool),
      rules_(std::move(rules)),
      hasher_(limits.passwordCost, limits.hashSlots),
      nickFailures_(limits.failuresPerNick, limits.window),
      addressFailures_(limits.failuresPerAddress, limits.window) {}

void AddAccountActions(ActionTable& table, Accounts& accounts) {
    const std::vector<FieldSpec> credentials{{"nick", FieldType::String}, {"password", FieldType::String}};
    table.Add("SignUp", credentials, SignUpHandler(accounts));
    table.Add("SignIn", credentials, SignInHandler(accounts));
    table.Add("GuestSignIn", {}, GuestSignInHandler(accounts));
}

std::string IssueUserToken(storage::Database& db, int64_t accountId) {
    std::string token = NewToken();
    db.Prepare("INSERT INTO user_tokens (token_hash, account_id, created_at) VALUES (?, ?, ?)")
        .Bind(1, TokenHash(token))
        .Bind(2, accountId)
        .Bind(3, static_cast<int64_t>(std::time(nullptr)))
        .Run();
    return token;
}

std::optional<UserAccount> FindUser(storage::Database& db, std::string_view userToken) {
    // Text of the wrong shape, the empty string included, is turned away before it costs a query.
    if (!LooksLikeToken(userToken)) return std::nullopt;
    storage::Query q = db.Prepare(
        "SELECT accounts.id, accounts.nick FROM user_tokens"
        " JOIN accounts ON accounts.id = user_tokens.account_id WHERE user_tokens.token_hash = ?");
    q.Bind(1, TokenHash(userToken));
    if (!q.Step()) return std::nullopt;
    return UserAccount{q.Int(0), q.Text(1)};
}

std::optional<int64_t> FindGuest(storage::Database& db, std::string_view guestToken) {
    if (!LooksLikeToken(guestToken)) return std::nullopt;
    storage::Query q = db.Prepare("SELECT id FROM guests WHERE token_hash = ?");
    q.Bind(1, TokenHash(guestToken));
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

Caller FindCaller(storage::Database& db, const ActionCall& call) {
    Caller caller;
    caller.user = FindUser(db, call.UserToken());
    // A valid user token wins: guestId then stays empty even if the request also carries a guest
    // token.
    if (!caller.user) {
        const auto guest = call.Request().find("guestToken");
        // The guest token is optional, so its type is checked here; get_ref throws on a JSON value
        // that is not a string.
        if (guest != call.Request().end() && guest->is_string()) {
            caller.guestId = FindGuest(db, guest->get_ref<const std::string&>());
        }
    }
    return caller;
}

}  // namespace qv::server::accounts
