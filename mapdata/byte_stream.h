#pragma once
// Little-endian binary reading and writing of the packed streams: unsigned
// integers of 8, 16 and 32 bits and IEEE 754 single-precision floats. The
// reader never reads past its end; a read that does not fit fails and leaves
// the position where it was.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qv {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Remaining() const { return bytes_.size() - pos_; }

    std::optional<uint8_t> ReadU8() {
        if (Remaining() < 1) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<uint16_t> ReadU16() {
        if (Remaining() < 2) return std::nullopt;
        const auto v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::optional<uint32_t> ReadU32() {
        if (Remaining() < 4) return std::nullopt;
        const uint32_t v = uint32_t{bytes_[pos_]} | (uint32_t{bytes_[pos_ + 1]} << 8) |
                           (uint32_t{bytes_[pos_ + 2]} << 16) | (uint32_t{bytes_[pos_ + 3]} << 24);
        pos_ += 4;
        return v;
    }
    std::optional<float> ReadF32() {
        const auto bits = ReadU32();
        if (!bits) return std::nullopt;
        return std::bit_cast<float>(*bits);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    void WriteU8(uint8_t v) { bytes_.push_back(v); }
    void WriteU16(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void WriteU32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
    }
    void WriteF32(float v) { WriteU32(std::bit_cast<uint32_t>(v)); }

    void Reserve(size_t n) { bytes_.reserve(n); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace qv
