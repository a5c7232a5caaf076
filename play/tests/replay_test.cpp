// Replays as files: SHA-256 of the map's bytes (known vectors), the text
// written and read back, what is refused with its reason, and a replay that
// belongs to another map or engine version.
#include <gtest/gtest.h>

#include <string>

#include "play/replay.h"
#include "play/sha256.h"

namespace qv {
namespace {

// The inputs are chosen for how they fill SHA-256's 64-byte blocks, not only for their contents:
// none at all, a few bytes, and the two longer cases below.
TEST(Sha256, KnownVectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes the message leaves no room in its block for the padding byte and the 8-byte
    // length, so the padding runs into a second block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 blocks of 64, so the padding gets a block of its own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Replay, WritesAndReadsBackItsText) {
    const Replay r = Replay::Of("{\"width\": 25}", "5:+R 60:-R");
    const std::string text = r.ToText();
    EXPECT_EQ(text, "quorvel-replay 1\nmap " + Sha256Hex("{\"width\": 25}") + "\nengine 1\nkeys 5:+R 60:-R\n");
    std::string error;
    // Parse has to skip the # line with its CRLF ending and the extra blank line at the end.
    const auto back = Replay::Parse("# a clear of level 1-1\r\n" + text + "\n", error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->mapHash, r.mapHash);
    EXPECT_EQ(back->keys, "5:+R 60:-R");
    EXPECT_EQ(back->MismatchWith("{\"width\": 25}"), "");
    // A replay without a single key press is valid and must read back as an empty script, not as
    // an error.
    const auto empty = Replay::Parse(Replay::Of("x", "").ToText(), error);
    ASSERT_TRUE(empty.has_value()) << error;
    EXPECT_EQ(empty->keys, "");
}

// The reason is only a fragment that the error must contain, so the wording around it may change.
struct Bad {
    const char* text;
    const char* reason;
};
class ReplayRefuses : public ::testing::TestWithParam<Bad> {};
TEST_P(ReplayRefuses, WithItsReason) {
    std::string error;
    EXPECT_FALSE(Replay::Parse(GetParam().text, error).has_value());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}
// The format 2 text also has a bad map hash, so the version must be judged before the other lines.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplayRefuses,
    ::testing::Values(Bad{"", "empty"}, Bad{"{\"width\": 25}", "not a replay"},
                      Bad{"quorvel-replay 2\nmap 00\nengine 1\nkeys\n", "format 2 is not known"},
                      Bad{"quorvel-replay 1\nmap abc\nengine 1\nkeys\n", "SHA-256"},
                      Bad{"quorvel-replay 1\nmap e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
                          "engine x\nkeys\n",
                          "engine settings"},
                      Bad{"quorvel-replay 1\nmap e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
                          "engine 1\nkeys 5:+Q\n",
                          "bad key script"},
                      Bad{"quorvel-replay 1\nengine 1\nkeys\n", "once each"}));

TEST(Replay, BelongsToOneMapAndOneEngineVersion) {
    Replay r = Replay::Of("map A", "1:+R");
    EXPECT_NE(r.MismatchWith("map B").find("another map"), std::string::npos);
    // The map is the right one again, which leaves the engine number as the only difference to
    // report.
    r.engine = 0;
    EXPECT_NE(r.MismatchWith("map A").find("engine settings 0"), std::string::npos);
}

}  // namespace
}  // namespace qv
