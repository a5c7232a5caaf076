/*
 * Tests the layers a request passes through on its way to the wire: the MD5 that makes keys and
 * ids, the XOR scrambling with such a key, and the Base64 envelope around the scrambled JSON. The
 * envelope tests build on the lower layers, taking their keys from Md5Hex and using Xor directly
 * to open or forge a message. A fault in Md5Hex or Xor can therefore show up in several tests, so
 * read the digest and Xor results first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapdata/base64.h"
#include "online/envelope.h"
#include "online/md5.h"
#include "online/temp_id.h"

namespace qv {
namespace {

struct Md5Case {
    std::string text;
    const char* hex;
};

// Runs once for each digest pair below, so a new vector needs only another Md5Case.
class Md5Vectors : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Vectors, MatchesTheReferenceDigest) { EXPECT_EQ(Md5Hex(GetParam().text), GetParam().hex); }

INSTANTIATE_TEST_SUITE_P(
    Rfc1321AndPaddingEdges, Md5Vectors,
    ::testing::Values(
        Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
        Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                "d174ab98d277d9f5a5611c2c9f419d9f"},
        Md5Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                "57edf4a22be3c955ac49da2e2107b67a"},
        // The length field fits in the tail block up to 55 bytes; from 56 on
        // it takes a second block; 64 is a whole block with a padding block.
        Md5Case{std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        Md5Case{std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        Md5Case{std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        Md5Case{std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        Md5Case{std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        // UTF-8 bytes, not characters, are digested.
        Md5Case{"Q\xC3\xB6rvel \xE2\x98\x86", "e6ae4ec77ce0096a6eb38e572e92f66b"}));

// Zero bytes XORed with the key give the key itself, so the buffer shows which key byte was used
// at each position. Seventy bytes cover two full turns of the key and six bytes of a third.
TEST(Xor, ThirtyTwoByteKeyWrapsAroundAtByte32) {
    const std::string key = Md5Hex("quorvel-desktop");  // a login key: 32 ASCII bytes
    ASSERT_EQ(key.size(), 32u);
    std::vector<uint8_t> bytes(70, 0);
    Xor(bytes, key);
    for (size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], static_cast<uint8_t>(key[i % 32])) << "byte " << i;
    }
    EXPECT_EQ(bytes[32], static_cast<uint8_t>(key[0]));
    // XOR with the same key undoes itself, which is why one function serves for both scrambling
    // and unscrambling.
    Xor(bytes, key);
    EXPECT_EQ(bytes, std::vector<uint8_t>(70, 0));
}

TEST(Envelope, RoundTripsTheRequestObject) {
    // Mixes value types with non-ASCII text, and the 300-character map makes the JSON far longer
    // than the 32-byte key, so the key has to repeat.
    const nlohmann::json request = {{"nick", "B\xC3\xA4ll \xE2\x98\x85"},
                                    {"slot", 3},
                                    {"playTime", 12.5},
                                    {"ok", true},
                                    {"map", std::string(300, 'x')},
                                    {"action", "SaveMap"},
                                    {"userToken", ""},
                                    {"platform", "android"}};
    const std::string key = Md5Hex("quorvel-desktop");
    const std::string text = EncodeRequest(request, key);

    // The wire form is Base64 of the scrambled JSON text, fields in order.
    const auto raw = Base64::Decode(text);
    // Opened by hand, without DecodeRequest, so that matching mistakes in the encoder and decoder
    // can't cancel out.
    ASSERT_TRUE(raw);
    std::vector<uint8_t> plain = *raw;
    Xor(plain, key);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), request.dump());

    const DecodedRequest decoded = DecodeRequest(text, key);
    ASSERT_TRUE(decoded) << EnvelopeErrorName(decoded.error);
    EXPECT_EQ(decoded.request, request);
}

TEST(Envelope, RefusesWhatIsNotARequest) {
    const std::string key = Md5Hex("quorvel-desktop");
    // Wraps chosen text in valid Base64 under the right key, so a refusal must come from the JSON
    // checks and not from an earlier stage.
    const auto scrambled = [&](std::string text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        Xor(bytes, key);
        return Base64::Encode(bytes);
    };
    struct Case {
        std::string text;
        std::string key;
        EnvelopeError error;
    };
    // The cases follow the stages of decoding: Base64, then JSON, then the shape of the result. A
    // wrong key has no error of its own; it yields garbage that is reported as NotJson. The 40
    // nested arrays are not an object either, yet TooDeep is expected, so depth must be judged
    // before the kind of the top value.
    const std::vector<Case> cases = {
        {"not base64!", key, EnvelopeError::NotBase64},
        {"YWJj\n", key, EnvelopeError::NotBase64},
        {"YWJjZA", key, EnvelopeError::NotBase64},  // unpadded
        {EncodeRequest({{"action", "Login"}}, key), Md5Hex("another-build"), EnvelopeError::NotJson},
        {scrambled("{\"a\":1"), key, EnvelopeError::NotJson},
        {scrambled("{\"a\":\"\xFF\"}"), key, EnvelopeError::NotJson},  // not UTF-8
        {scrambled("[1,2,3]"), key, EnvelopeError::NotObject},
        {scrambled("\"Login\""), key, EnvelopeError::NotObject},
        {scrambled("null"), key, EnvelopeError::NotObject},
        {scrambled(std::string(40, '[') + std::string(40, ']')), key, EnvelopeError::TooDeep},
        {"", key, EnvelopeError::NotJson},
    };
    for (const auto& c : cases) {
        const DecodedRequest decoded = DecodeRequest(c.text, c.key);
        EXPECT_EQ(decoded.error, c.error) << c.text.substr(0, 40) << " gave " << EnvelopeErrorName(decoded.error);
        EXPECT_FALSE(decoded);
    }
    // Brackets inside strings are text, not nesting.
    const std::string deepText = std::string(40, '[');
    // The same 40 opening brackets as in the TooDeep case, but inside a string value, so the
    // request must be accepted.
    EXPECT_TRUE(DecodeRequest(EncodeRequest({{"map", deepText}}, key), key));
}

TEST(TempId, Is32LowercaseHexAndFreshEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = TempId();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    // A set drops duplicates, so 20 entries after 20 calls means no id came twice.
    EXPECT_EQ(seen.size(), 20u);
    const std::string guid = RandomGuidText();
    ASSERT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid[8], '-');
    // Index 14 is the first digit of the third group, after 8 digits, a hyphen, 4 digits and a
    // hyphen. It holds the GUID's version.
    EXPECT_EQ(guid[14], '4');
    EXPECT_EQ(guid.find_first_not_of("0123456789abcdef-"), std::string::npos) << guid;
}

}  // namespace
}  // namespace qv
