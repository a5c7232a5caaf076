#include <gtest/gtest.h>

#include "mapdata/progress/tests/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/base64.h"
#include "mapdata/progress/progress_data.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// (world, level, flags) in the order they are added.
struct Flag {
    int32_t world;
    int32_t level;
    uint8_t flags;
};

ProgressData Make(const std::vector<Flag>& flags) {
    ProgressData data;
    for (const Flag& f : flags) data.AddLevel(f.world, f.level) |= f.flags;
    return data;
}

std::string TextOf(const Bytes& bytes) { return Base64::Encode(bytes); }

TEST(ProgressText, TheExampleIsWrittenByteForByteAndReadBack) {
    const ProgressData data = Make({{1, 1, 2}, {1, 1, 4}, {1, 2, 1}});
    const Bytes expected = {0x0A, 0x0E, 0x08, 0x01, 0x12, 0x04, 0x08, 0x01,
                            0x10, 0x06, 0x12, 0x04, 0x08, 0x02, 0x10, 0x01};
    EXPECT_EQ(data.Encode(), expected);
    EXPECT_EQ(data.ToText(), "Cg4IARIECAEQBhIECAIQAQ==");

    ProgressData read;
    std::string error;
    ASSERT_TRUE(ProgressData::FromText("Cg4IARIECAEQBhIECAIQAQ==", read, error)) << error;
    EXPECT_EQ(read, data);
    EXPECT_EQ(read.ToText(), "Cg4IARIECAEQBhIECAIQAQ==");
}

struct RoundTripCase {
    const char* name;
    std::vector<Flag> flags;
};

class ProgressRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ProgressRoundTrip, SetOfToStringLeavesTheProgressUnchanged) {
    const ProgressData data = Make(GetParam().flags);
    ProgressData read;
    std::string error;
    ASSERT_TRUE(ProgressData::FromText(data.ToText(), read, error)) << error;
    EXPECT_EQ(read, data);
    EXPECT_EQ(read.Encode(), data.Encode());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressRoundTrip,
    ::testing::Values(
        RoundTripCase{"Empty", {}},
        // Keys stay in the order first added, not sorted.
        RoundTripCase{"WorldsInOrderAdded", {{3, 5, 1}, {1, 21, 6}, {3, 1, 2}, {2, 7, 4}}},
        // Both fields are written also when a value is 0.
        RoundTripCase{"ZeroValues", {{0, 0, 0}, {1, 0, 2}}},
        // int32 numbers beyond one varint byte, and negative ones (ten bytes).
        RoundTripCase{"WideNumbers", {{300, 128, 7}, {-1, -5, 1}, {2147483647, -2147483647 - 1, 255}}},
        RoundTripCase{"FullCampaign",
                      [] {
                          std::vector<Flag> all;
                          for (int32_t w = 1; w <= 8; ++w)
                              for (int32_t l = 1; l <= 21; ++l) all.push_back({w, l, static_cast<uint8_t>(l % 8)});
                          return all;
                      }()}),
    testing_progress::NameOf{});

TEST(ProgressText, ReadsWhatAnyReaderOfTheMessageAccepts) {
    // Level entry with its fields swapped, a world entry with its number last,
    // and unknown fields of every wire type in each message.
    const Bytes bytes = {
        0x0A, 0x1B,                                      // world entry, 27 bytes
        0x12, 0x04, 0x10, 0x06, 0x08, 0x01,              //   level 1 flags 6, fields swapped
        0x18, 0x05,                                      //   unknown varint field 3
        0x22, 0x01, 0x00,                                //   unknown length field 4
        0x29, 1, 2, 3, 4, 5, 6, 7, 8,                    //   unknown fixed64 field 5
        0x35, 1, 2, 3, 4,                                //   unknown fixed32 field 6
        0x08, 0x02,                                      //   world number 2, last
        0x12, 0x02, 0x08, 0x03,                          // unknown field 2 of progress (skipped)
        0x0A, 0x04, 0x12, 0x02, 0x08, 0x04,              // world with no number (0): level 4, no flags (0)
    };
    ProgressData read;
    std::string error;
    ASSERT_TRUE(ProgressData::Decode(bytes, read, error)) << error;
    EXPECT_EQ(read, Make({{2, 1, 6}, {0, 4, 0}}));
}

TEST(ProgressText, ReadsAWorldOrLevelListedTwiceIntoItsFirstPlaceKeepingEveryFlag) {
    const Bytes bytes = {
        0x0A, 0x06, 0x08, 0x01, 0x12, 0x02, 0x10, 0x02,  // world 1: level 0 flags 2
        0x0A, 0x08, 0x08, 0x02, 0x12, 0x04, 0x08, 0x01, 0x10, 0x01,  // world 2: level 1 skipped
        0x0A, 0x0E, 0x08, 0x01, 0x12, 0x04, 0x08, 0x05, 0x10, 0x04,  // world 1 again: level 5 hard
        0x12, 0x04, 0x08, 0x00, 0x10, 0x01,                          //   and level 0 skipped
    };
    ProgressData read;
    std::string error;
    ASSERT_TRUE(ProgressData::Decode(bytes, read, error)) << error;
    EXPECT_EQ(read, Make({{1, 0, 3}, {2, 1, 1}, {1, 5, 4}}));
}

TEST(ProgressText, ALineBreakAroundTheTextIsAccepted) {
    ProgressData read;
    std::string error;
    ASSERT_TRUE(ProgressData::FromText("Cg4IARIECAEQBhIECAIQAQ==\r\n", read, error)) << error;
    EXPECT_EQ(read, Make({{1, 1, 6}, {1, 2, 1}}));
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* reason;  // a piece of the error
};

class ProgressTextRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ProgressTextRefused, IsRefusedWithItsReasonAndChangesNothing) {
    ProgressData out = Make({{4, 4, 4}});
    const ProgressData before = Make({{4, 4, 4}});
    std::string error;
    EXPECT_FALSE(ProgressData::FromText(GetParam().text, out, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(out, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTextRefused,
    ::testing::Values(
        RefusedCase{"NotBase64", "not progress!", "not Base64"},
        RefusedCase{"Unpadded", "Cg4IARIECAEQBhIECAIQAQ", "not Base64"},
        RefusedCase{"BreakInside", "Cg4IARIE\nCAEQBhIECAIQAQ==", "not Base64"},
        // The example cut after 12 of its 16 bytes: the world entry runs past the end.
        RefusedCase{"CutShort", TextOf({0x0A, 0x0E, 0x08, 0x01, 0x12, 0x04, 0x08, 0x01, 0x10, 0x06, 0x12, 0x04}),
                    "longer than the bytes left"},
        RefusedCase{"VarintCutShort", TextOf({0x0A, 0x02, 0x08, 0x81}), "cut short"},
        RefusedCase{"VarintTooLong",
                    TextOf({0x0A, 0x0C, 0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
                    "longer than ten bytes"},
        RefusedCase{"WorldEntryAsVarint", TextOf({0x08, 0x01}), "wrong wire type"},
        RefusedCase{"LevelEntryAsVarint", TextOf({0x0A, 0x02, 0x10, 0x01}), "wrong wire type"},
        RefusedCase{"FlagsAsLength", TextOf({0x0A, 0x06, 0x12, 0x04, 0x12, 0x02, 0x00, 0x00}), "wrong wire type"},
        RefusedCase{"FlagsBeyondAByte", TextOf({0x0A, 0x05, 0x12, 0x03, 0x10, 0x80, 0x02}), "do not fit in a byte"},
        RefusedCase{"GroupWireType", TextOf({0x1B, 0x1C}), "wire type 3"},
        RefusedCase{"FieldZero", TextOf({0x00, 0x00}), "field number"},
        RefusedCase{"FixedCutShort", TextOf({0x15, 0x01, 0x02}), "cut short"},
        RefusedCase{"TooLong", std::string(ProgressData::MaxTextBytes + 4, 'A'), "longer than"}),
    testing_progress::NameOf{});

}  // namespace
}  // namespace qv
