#include "server/random_hex.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace qv::server {

std::string RandomHex(size_t byteCount) {
    // Safe to call from several threads and more than once.
    if (sodium_init() < 0) throw std::runtime_error("the secure random source is not available");
    std::vector<unsigned char> bytes(byteCount);
    randombytes_buf(bytes.data(), bytes.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(byteCount * 2);
    for (const unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace qv::server
