#pragma once
// Passwords and tokens at rest. A password is kept as its Argon2id hash
// string; a token (user or guest) as the SHA-256 hex of its text, so that a
// copy of the database gives no one a way in.
//
// Each hash takes about 75 ms and 64 MiB at the interactive cost: at most
// `slots` of them run at once, and further sign-ups and sign-ins wait.
#include <cstddef>
#include <cstdint>
#include <semaphore>
#include <string>
#include <string_view>

namespace qv::server::accounts {

struct PasswordCost {
    uint64_t operations;
    size_t memoryBytes;
    static PasswordCost Interactive();
    static PasswordCost Cheapest();  // tests only
};

class PasswordHasher {
public:
    PasswordHasher(PasswordCost cost, ptrdiff_t slots);
    // The hash string (algorithm, cost and salt in it). Throws when the
    // memory for it cannot be had.
    std::string Hash(std::string_view password);
    bool Verify(std::string_view hash, std::string_view password);
    // Spends the time of a verification without an account, so that an
    // unknown nickname answers in the same time as a wrong password.
    void VerifyNothing(std::string_view password);

private:
    PasswordCost cost_;
    std::counting_semaphore<1024> slots_;
    std::string decoy_;
};

// A new token: 32 lowercase hex characters, 128 random bits.
std::string NewToken();
// What the database keeps of a token.
std::string TokenHash(std::string_view token);
// 32 lowercase hex characters.
bool LooksLikeToken(std::string_view text);

}  // namespace qv::server::accounts
