// GuestSignIn: a new guest identity, known by its token only.
#include <ctime>

#include "server/accounts/accounts.h"

namespace qv::server::accounts {

ActionHandler GuestSignInHandler(Accounts& accounts) {
    return [&accounts](const ActionCall&) -> nlohmann::json {
        std::string token = NewToken();
        auto db = accounts.Pool().Acquire();
        db->Prepare("INSERT INTO guests (token_hash, created_at) VALUES (?, ?)")
            .Bind(1, TokenHash(token))
            .Bind(2, static_cast<int64_t>(std::time(nullptr)))
            .Run();
        return {{"status", 0}, {"guestToken", std::move(token)}};
    };
}

}  // namespace qv::server::accounts
