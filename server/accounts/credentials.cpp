/*
 * Hashes and checks passwords with libsodium, and makes, digests and recognises tokens. Hash and
 * Verify each hold a slot of one semaphore while they work, which bounds the memory in use. Token
 * digests carry no salt, so equal tokens give equal digests and can be looked up directly.
 */
#include "server/accounts/credentials.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "server/random_hex.h"

namespace qv::server::accounts {

namespace {

// Holds one semaphore slot for a scope. The destructor gives it back even when Hash throws; a copy
// would release it twice, so copying is deleted.
class Slot {
public:
    explicit Slot(std::counting_semaphore<1024>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<1024>& slots_;
};

}  // namespace

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
PasswordCost PasswordCost::Cheapest() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// The clamp matters at both ends: with 0 slots each hash would wait forever, and the semaphore
// type holds at most 1024.
PasswordHasher::PasswordHasher(PasswordCost cost, ptrdiff_t slots)
    : cost_(cost), slots_(std::clamp<ptrdiff_t>(slots, 1, 1024)) {
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // Made at the same cost as the real hashes, so VerifyNothing does comparable work.
    decoy_ = Hash(NewToken());
}

std::string PasswordHasher::Hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    const Slot slot(slots_);
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.operations, cost_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory for a password hash");
    }
    return out;
}

bool PasswordHasher::Verify(std::string_view hash, std::string_view password) {
    const std::string text(hash);  // the library reads a terminated string
    const Slot slot(slots_);
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::VerifyNothing(std::string_view password) { Verify(decoy_, password); }

std::string NewToken() { return RandomHex(16); }

std::string TokenHash(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // Two digits a byte and the terminator: 32 * 2 + 1 = 65.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool LooksLikeToken(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace qv::server::accounts
