#pragma once
// Accounts: sign-up, sign-in and guest identities, and the lookup of the
// tokens a request carries, for every action that needs to know who calls.
//   SignUp      {"nick","password"} → {"status":0,"userToken":T}
//   SignIn      {"nick","password"} → {"status":0,"userToken":T} (a new token each time)
//   GuestSignIn {}                  → {"status":0,"guestToken":T}
// Refusals are {"status":2,"message":KEY} with the game's Error keys.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/accounts/credentials.h"
#include "server/accounts/nickname_rules.h"
#include "server/accounts/rate_limiter.h"
#include "server/action_table.h"
#include "server/storage/database.h"

namespace qv::server::accounts {

struct AccountLimits {
    size_t failuresPerNick = 5;
    size_t failuresPerAddress = 20;
    std::chrono::steady_clock::duration window = std::chrono::minutes(10);
    PasswordCost passwordCost = PasswordCost::Interactive();
    ptrdiff_t hashSlots = 4;  // password hashes at once (64 MiB each)
};

// What the account actions share; outlives the server that serves them.
class Accounts {
public:
    Accounts(storage::DatabasePool& pool, NicknameRules rules, AccountLimits limits = {});

    storage::DatabasePool& Pool() { return pool_; }
    const NicknameRules& Rules() const { return rules_; }
    PasswordHasher& Hasher() { return hasher_; }
    FailureCounter& NickFailures() { return nickFailures_; }
    FailureCounter& AddressFailures() { return addressFailures_; }

private:
    storage::DatabasePool& pool_;
    NicknameRules rules_;
    PasswordHasher hasher_;
    FailureCounter nickFailures_;
    FailureCounter addressFailures_;
};

// The handlers, one file each.
ActionHandler SignUpHandler(Accounts& accounts);
ActionHandler SignInHandler(Accounts& accounts);
ActionHandler GuestSignInHandler(Accounts& accounts);

// Adds SignUp, SignIn and GuestSignIn.
void AddAccountActions(ActionTable& table, Accounts& accounts);

// A token made for an account and kept (hashed) in the database.
std::string IssueUserToken(storage::Database& db, int64_t accountId);

struct UserAccount {
    int64_t id = 0;
    std::string nick;
};

// Who a token names: the account of a user token, the guest of a guest
// token; none for a token the server never made (the caller answers
// "InvalidUser").
std::optional<UserAccount> FindUser(storage::Database& db, std::string_view userToken);
std::optional<int64_t> FindGuest(storage::Database& db, std::string_view guestToken);

// The caller of a request: the account of its envelope's "userToken", else
// the guest of its "guestToken" field (for the actions a guest may use).
struct Caller {
    std::optional<UserAccount> user;
    std::optional<int64_t> guestId;
    bool Known() const { return user.has_value() || guestId.has_value(); }
};
Caller FindCaller(storage::Database& db, const ActionCall& call);

}  // namespace qv::server::accounts
