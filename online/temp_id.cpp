/*
 * Draws 16 random bytes, formats them as a version 4 GUID and hashes that text with MD5 to make a
 * request id. No state is kept between calls.
 */
#include "online/temp_id.h"

#include <array>
#include <random>

#include "online/md5.h"

namespace qv {

std::string RandomGuidText() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

std::string TempId() { return Md5Hex(RandomGuidText()); }

}  // namespace qv
