#include "mapdata/gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace qv {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper only
constexpr int kMinWindowBits = 9;
constexpr int kMaxWindowBits = 15;
constexpr int kMemLevel = 8;
constexpr size_t kChunk = 16 * 1024;

// zlib takes non-const input pointers although it never writes through them.
Bytef* InputPointer(std::span<const uint8_t> bytes) {
    return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(bytes.data()));
}

}  // namespace

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> bytes) {
    if (bytes.size() > std::numeric_limits<uInt>::max()) throw std::length_error("gzip input too large");
    // Streams are a few kilobytes: a window no larger than the input finds
    // the same matches and spares zlib's full-size tables.
    int windowBits = kMinWindowBits;
    while (windowBits < kMaxWindowBits && (size_t{1} << windowBits) < bytes.size()) ++windowBits;
    const int memLevel = std::min(kMemLevel, windowBits - 6);
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits + 16, memLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(bytes.size())));
    zs.next_in = InputPointer(bytes);
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    out.resize(produced);
    return out;
}

namespace {

// The common case in one call: a single member whose trailer gives its size,
// which fits the allowed output. Anything else (several members, damage,
// truncation, too much output) answers false and is left to the streaming
// inflater, which tells those cases apart.
bool InflateWhole(std::span<const uint8_t> compressed, size_t maxBytes, std::vector<uint8_t>& out) {
    constexpr size_t kMinMember = 18;  // 10-byte header, empty deflate block, 8-byte trailer
    if (compressed.size() < kMinMember) return false;
    const uint8_t* trailer = compressed.data() + compressed.size() - 4;
    const size_t size = size_t{trailer[0]} | (size_t{trailer[1]} << 8) | (size_t{trailer[2]} << 16) |
                        (size_t{trailer[3]} << 24);
    if (size > maxBytes) return false;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (d == nullptr) return false;
    out.resize(size);
    size_t in = 0;
    size_t produced = 0;
    const libdeflate_result rc =
        libdeflate_gzip_decompress_ex(d, compressed.data(), compressed.size(), out.data(), out.size(), &in, &produced);
    libdeflate_free_decompressor(d);
    if (rc != LIBDEFLATE_SUCCESS || in != compressed.size() || produced != size) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

InflateResult Gzip::Inflate(std::span<const uint8_t> compressed, size_t maxBytes) {
    InflateResult result;
    if (compressed.empty()) {
        result.status = InflateStatus::Truncated;
        return result;
    }
    if (compressed.size() > std::numeric_limits<uInt>::max()) {
        result.status = InflateStatus::TooLarge;
        return result;
    }
    if (InflateWhole(compressed, maxBytes, result.bytes)) return result;
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) throw std::runtime_error("inflateInit2 failed");
    zs.next_in = InputPointer(compressed);
    zs.avail_in = static_cast<uInt>(compressed.size());

    std::array<uint8_t, kChunk> chunk{};
    InflateStatus status = InflateStatus::Truncated;
    for (;;) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = chunk.size() - zs.avail_out;
        const size_t room = maxBytes - result.bytes.size();
        if (produced > room) {
            result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(room));
            status = InflateStatus::TooLarge;
            break;
        }
        result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        if (rc == Z_STREAM_END) {
            if (zs.avail_in == 0) {
                status = InflateStatus::Complete;
                break;
            }
            // Another member may follow; anything else after a member is damage.
            if (zs.avail_in < 2 || zs.next_in[0] != 0x1F || zs.next_in[1] != 0x8B) {
                status = InflateStatus::Corrupt;
                break;
            }
            if (inflateReset(&zs) != Z_OK) {
                status = InflateStatus::Corrupt;
                break;
            }
            continue;
        }
        if (rc == Z_OK) continue;
        // Each call gets a fresh output chunk, so "no progress possible" means
        // the input ran out inside the member.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            status = InflateStatus::Truncated;
            break;
        }
        status = InflateStatus::Corrupt;  // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR, ...
        break;
    }
    inflateEnd(&zs);
    result.status = status;
    return result;
}

}  // namespace qv
