#pragma once
// MD5 digests as the online calls use them: the login key is the digest of
// the app signature, a slot save carries the digest of its map text, and the
// per-run request id is the digest of a random GUID. Not for passwords.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qv {

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);

// Lowercase hexadecimal digest of the text's bytes (32 characters).
std::string Md5Hex(std::string_view text);

}  // namespace qv
