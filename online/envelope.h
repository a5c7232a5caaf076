#pragma once
// The request envelope of the online calls: the request object as UTF-8 JSON
// text, XOR-scrambled with a key (byte i with key byte i mod key length, no
// header, padding or checksum), then Base64 (standard alphabet, padded, no
// line breaks). The login endpoint scrambles with the login key, every other
// request with the API key the login answer hands out. Answers travel as
// plain JSON.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv {

// Scrambles in place; applying it twice with the same key restores the bytes.
// An empty key leaves the bytes as they are.
void Xor(std::span<uint8_t> bytes, std::span<const uint8_t> key);
// The key as text: its characters' bytes (the keys are ASCII hex texts).
void Xor(std::span<uint8_t> bytes, std::string_view key);

std::string EncodeRequest(const nlohmann::json& request, std::string_view key);

// Why a request text was refused (names for the server's answers and logs).
enum class EnvelopeError { None, NotBase64, NotJson, NotObject, TooDeep };
const char* EnvelopeErrorName(EnvelopeError error);

struct DecodedRequest {
    nlohmann::json request;  // a JSON object when error is None
    EnvelopeError error = EnvelopeError::None;
    explicit operator bool() const { return error == EnvelopeError::None; }
};

// Nesting of arrays and objects deeper than this is refused before parsing:
// no request of the game nests more than a few levels.
inline constexpr int MaxRequestDepth = 32;

// Base64 text → unscrambled bytes → a JSON object. A wrong key turns the
// bytes into noise, which fails as NotJson (or, rarely, NotObject).
DecodedRequest DecodeRequest(std::string_view text, std::string_view key);

}  // namespace qv
