#pragma once
// Secrets and tokens of the server: random bytes from the system's secure
// source, written as lowercase hex.
#include <cstddef>
#include <string>

namespace qv::server {

// 2 × byteCount hex characters (16 bytes: a 128-bit token of 32 characters).
std::string RandomHex(size_t byteCount);

}  // namespace qv::server
