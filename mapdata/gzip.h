#pragma once
// gzip (RFC 1952) compression of the packed streams. Compressing is zlib's
// (the writer's bytes are fixed by it); inflating takes libdeflate's
// whole-buffer path for a single member and zlib's streaming one for
// everything else. Any conforming gzip stream is read: every header field,
// several members in a row. Inflating is bounded: it never produces more
// than the caller allows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

enum class InflateStatus {
    Complete,   // every member ended with a good checksum and no bytes follow
    Truncated,  // the input ended inside a member (also: empty input)
    Corrupt,    // bad header, bad deflate data, bad checksum or trailing bytes
    TooLarge,   // the output would exceed the allowed size
};

struct InflateResult {
    // What was inflated before the status was reached; for TooLarge the first
    // `maxBytes` bytes.
    std::vector<uint8_t> bytes;
    InflateStatus status = InflateStatus::Complete;
};

struct Gzip {
    // One gzip member with no file name and time stamp 0, so equal input
    // always gives equal output.
    static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
    static InflateResult Inflate(std::span<const uint8_t> compressed, size_t maxBytes);
};

}  // namespace qv
