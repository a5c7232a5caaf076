/*
 * Checks the Base64 and gzip code against fixed vectors, its own round trips and streams made
 * directly with zlib. The independent helpers matter because a round trip alone would miss an
 * error that the encoder and decoder share. Gzip::Inflate() returns a status together with the
 * bytes, and its second argument caps the output, so the damage tests check how a stream ended
 * and, in places, what was recovered.
 */
#include <gtest/gtest.h>

#include <string>

#include "mapdata/base64.h"
#include "mapdata/gzip.h"
#include "mapdata/tests/hand_streams.h"

namespace qv {
namespace {

using testing::Bytes;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, StandardVectors) {
    // The lengths run from 0 to 6, so each padding form (none, one sign, two signs) occurs.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::Encode(Text(plain)), coded);
        const auto decoded = Base64::Decode(coded);
        ASSERT_TRUE(decoded) << coded;
        EXPECT_EQ(*decoded, Text(plain));
    }
    // All 256 byte values in one input, which leaves one byte over after 85 groups of three, so
    // the text ends in two padding signs.
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    EXPECT_EQ(Base64::Encode(all), testing::HandBase64(all));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64, RejectsWhatIsNotPaddedStandardBase64) {
    // Decoding is strict: missing or misplaced padding, white space, the URL alphabet's - and _,
    // and text after the padding are all refused.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zm-_", "Zg==Zg==", "=Zg=", "Zm=v", "====", "Zm9vY"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(Gzip, RoundTripAndForeignStreams) {
    const Bytes raw = Text(std::string(5000, 'q') + "tail");
    const auto packed = Gzip::Compress(raw);
    // A gzip member has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(Gzip::Compress(raw), packed);  // no time stamp: same input, same bytes

    auto result = Gzip::Inflate(packed, 1 << 20);
    EXPECT_EQ(result.status, InflateStatus::Complete);
    EXPECT_EQ(result.bytes, raw);

    // A stream with a file name and time stamp, then a second member.
    Bytes foreign;
    {
        z_stream zs{};
        // Window bits of 31 are 15 plus 16, where the 16 asks zlib for a gzip wrapper;
        // deflateSetHeader() needs that wrapper.
        deflateInit2(&zs, 1, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
        gz_header header{};
        header.time = 1700000000;
        header.os = 11;
        char name[] = "map.bin";
        header.name = reinterpret_cast<Bytef*>(name);
        // This must come after the init and before the first deflate() call. zlib keeps the
        // pointer, so header and name have to live until the header is written.
        deflateSetHeader(&zs, &header);
        Bytes out(1024);
        Bytes in = Text("first ");
        zs.next_in = in.data();
        zs.avail_in = static_cast<uInt>(in.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FINISH);
        out.resize(zs.total_out);
        deflateEnd(&zs);
        foreign = out;
        const Bytes second = testing::HandGzip(Text("second"));
        // Gzip allows members to follow one another, and the reader must join their contents
        // instead of stopping after the first.
        foreign.insert(foreign.end(), second.begin(), second.end());
    }
    result = Gzip::Inflate(foreign, 1 << 20);
    EXPECT_EQ(result.status, InflateStatus::Complete);
    EXPECT_EQ(result.bytes, Text("first second"));
}

TEST(Gzip, DamageIsReportedWithWhatCameBefore) {
    const Bytes raw = Text(std::string(3000, 'a') + std::string(3000, 'b'));
    const Bytes packed = testing::HandGzip(raw);

    // Input that simply ends early counts as truncated, even when empty. Ten bytes are just the
    // header, and dropping the last four removes the length field while the checksum stays whole.
    EXPECT_EQ(Gzip::Inflate({}, 100).status, InflateStatus::Truncated);
    EXPECT_EQ(Gzip::Inflate(Bytes(packed.begin(), packed.begin() + 10), 100).status, InflateStatus::Truncated);
    EXPECT_EQ(Gzip::Inflate(Bytes(packed.begin(), packed.end() - 4), 1 << 20).status, InflateStatus::Truncated);

    Bytes badCrc = packed;
    // The trailer is four checksum bytes followed by four length bytes, so the sixth byte from the
    // end lies in the checksum.
    badCrc[badCrc.size() - 6] ^= 0xFF;
    const auto crc = Gzip::Inflate(badCrc, 1 << 20);
    EXPECT_EQ(crc.status, InflateStatus::Corrupt);
    EXPECT_EQ(crc.bytes, raw);  // every byte came out before the checksum failed

    Bytes trailing = packed;
    // The extra byte cannot begin another member, so the stream counts as corrupt although the
    // first member is complete.
    trailing.push_back(0);
    EXPECT_EQ(Gzip::Inflate(trailing, 1 << 20).status, InflateStatus::Corrupt);
    EXPECT_EQ(Gzip::Inflate(Text("plainly not gzip"), 100).status, InflateStatus::Corrupt);

    // The cap keeps the first 100 bytes and reports the rest as too large. A cap equal to the full
    // 6000 bytes still completes, so the limit is inclusive.
    const auto capped = Gzip::Inflate(packed, 100);
    EXPECT_EQ(capped.status, InflateStatus::TooLarge);
    EXPECT_EQ(capped.bytes, Bytes(raw.begin(), raw.begin() + 100));
    EXPECT_EQ(Gzip::Inflate(packed, raw.size()).status, InflateStatus::Complete);
}

}  // namespace
}  // namespace qv
