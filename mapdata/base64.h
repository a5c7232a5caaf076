#pragma once
// Base64 text of the packed streams: the standard alphabet, '=' padding, no
// line breaks. Decoding is strict; anything else is not a stream.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct Base64 {
    static std::string Encode(std::span<const uint8_t> bytes);
    // The bytes, or nothing when the text is not padded Base64 of the
    // standard alphabet (length a multiple of 4, '=' only as the last one or
    // two characters, no whitespace).
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace qv
