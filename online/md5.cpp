/*
 * Computes MD5 digests as 16 bytes or as hex text. Md5 runs whole 64-byte blocks straight from the
 * input through State::Block, then one or two padded blocks built from what is left. The four
 * words of State carry the result from block to block, so blocks must be fed in input order.
 * Md5Hex only wraps Md5 and spells out its bytes.
 */
#include "online/md5.h"

#include <bit>
#include <cstring>

namespace qv {

namespace {

// Per-round shift amounts and the sine-derived constants, four rounds of 16.
constexpr std::array<uint32_t, 64> kShift = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::array<uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

struct State {
    uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;

    void Block(const uint8_t* p) {
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            // Assembled byte by byte as little-endian, whatever the host's byte order: 01 02 03 04
            // becomes 0x04030201. Each byte is widened to unsigned first, because shifting a
            // promoted int by 24 could reach the sign bit.
            m[i] = uint32_t{p[4 * i]} | uint32_t{p[4 * i + 1]} << 8 | uint32_t{p[4 * i + 2]} << 16 |
                   uint32_t{p[4 * i + 3]} << 24;
        }
        uint32_t aa = a, bb = b, cc = c, dd = d;
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f = 0;
            uint32_t g = 0;
            if (i < 16) {
                f = (bb & cc) | (~bb & dd);
                g = i;
            } else if (i < 32) {
                f = (dd & bb) | (~dd & cc);
                // Each round reads the 16 words in another order: here i = 16, 17, 18 pick words
                // 1, 6, 11.
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = bb ^ cc ^ dd;
                g = (3 * i + 5) % 16;
            } else {
                f = cc ^ (bb | ~dd);
                g = (7 * i) % 16;
            }
            // The old dd is saved before the words shift along, since it becomes the new aa. The
            // sum below relies on unsigned wrap-around modulo 2^32.
            const uint32_t next = dd;
            dd = cc;
            cc = bb;
            bb = bb + std::rotl(aa + f + kSine[i] + m[g], static_cast<int>(kShift[i]));
            aa = next;
        }
        // The block's result is added to the state it started from, not stored over it; this
        // chains the blocks.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
};

}  // namespace

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
    State s;
    size_t i = 0;
    for (; i + 64 <= bytes.size(); i += 64) s.Block(bytes.data() + i);

    // The tail, a 0x80 marker, zeros, and the length in bits (little-endian)
    // filling the last block's final eight bytes: one or two blocks.
    uint8_t tail[128] = {};
    const size_t rest = bytes.size() - i;
    // An empty input may come with a null pointer, which memcpy must not be given.
    if (rest > 0) std::memcpy(tail, bytes.data() + i, rest);
    tail[rest] = 0x80;
    // The marker takes one byte and the length eight, so 55 left-over bytes just fit (55 + 1 + 8 =
    // 64), while 56 need a second block.
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    // A three-byte input has 24 bits, so byte 56 of the tail becomes 0x18 and the seven after it
    // stay zero.
    for (size_t k = 0; k < 8; ++k) tail[tailSize - 8 + k] = static_cast<uint8_t>(bits >> (8 * k));
    s.Block(tail);
    if (tailSize == 128) s.Block(tail + 64);

    std::array<uint8_t, 16> digest{};
    const uint32_t words[4] = {s.a, s.b, s.c, s.d};
    for (size_t w = 0; w < 4; ++w) {
        for (size_t k = 0; k < 4; ++k) digest[4 * w + k] = static_cast<uint8_t>(words[w] >> (8 * k));
    }
    return digest;
}

std::string Md5Hex(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto digest =
        Md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    std::string out;
    out.reserve(32);
    for (const uint8_t byte : digest) {
        // High half first, so that 0x0a is written as "0a" with its leading zero.
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace qv
