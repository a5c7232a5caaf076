// An expert item as the server sends it, and the clear rate the grid shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mapdata/map_document_error.h"
#include "play/level_text.h"
#include "shell/online/expert/expert_data.h"

namespace qv::test {
namespace {

using nlohmann::json;

// One row of the rate table; `text` must match the output exactly, decimals and percent sign
// included.
struct RateCase {
    int clears;
    int plays;
    const char* text;
};

class ExpertClearRate : public ::testing::TestWithParam<RateCase> {};

// Under two plays the count divides by one.
TEST_P(ExpertClearRate, DividesByThePlaysFromTwoOn) {
    ExpertData data;
    data.clearCount = GetParam().clears;
    data.playCount = GetParam().plays;
    EXPECT_EQ(data.ClearRateText(), GetParam().text);
}

// 1 of 2 is the edge where the real play count starts to divide: 50.00%, not 100.00%. 7 of 40000
// is 0.0175%, which rounds up to 0.02%.
INSTANTIATE_TEST_SUITE_P(Counts, ExpertClearRate,
                         ::testing::Values(RateCase{1, 1, "100.00%"}, RateCase{3, 0, "300.00%"}, RateCase{2, 8, "25.00%"},
                                           RateCase{0, 0, "0.00%"}, RateCase{1, 3, "33.33%"}, RateCase{2, 3, "66.67%"},
                                           RateCase{1, 2, "50.00%"}, RateCase{7, 40000, "0.02%"}));

// A complete, valid item, built anew on each call, so a test can spoil one field without touching
// the others.
json Item() {
    return json{{"map", json::parse(LevelText::Parse("legend # 101\nlegend * 11\nmap\n#*\n").Document())},
                {"token", "t1"},
                {"name", "7"},
                {"playCount", 9},
                {"clearCount", 4},
                {"invalid", false},
                {"clear", true}};
}

TEST(ExpertData, ReadsEveryFieldOfAListItem) {
    const ExpertData data = ExpertData::FromJson(Item());
    // The map's single row "#*" has two cells.
    EXPECT_EQ(data.map.width, 2);
    EXPECT_EQ(data.token, "t1");
    EXPECT_EQ(data.name, "7");
    EXPECT_EQ(data.playCount, 9);
    EXPECT_EQ(data.clearCount, 4);
    EXPECT_TRUE(data.clear);
    // 4 clears over 9 plays is 0.4444.
    EXPECT_EQ(data.ClearRateText(), "44.44%");
}

TEST(ExpertData, AnItemWithoutAReadableMapOrWithWrongTypesIsRefused) {
    json noMap = Item();
    noMap.erase("map");
    EXPECT_ANY_THROW(ExpertData::FromJson(noMap));
    json badMap = Item();
    // Here the key is present, so the throw comes from reading the document, not from looking up
    // "map".
    badMap["map"] = json{{"width", 2}};
    EXPECT_ANY_THROW(ExpertData::FromJson(badMap));
    json textCount = Item();
    // Digits in quotes are still text and are not converted to a count.
    textCount["playCount"] = "9";
    EXPECT_ANY_THROW(ExpertData::FromJson(textCount));
    // Absent counts and flags are zero and false.
    json bare = Item();
    // Item() sets these to 9 and true, so the 0 and false below can only come from the fallbacks.
    bare.erase("playCount");
    bare.erase("clear");
    const ExpertData data = ExpertData::FromJson(bare);
    EXPECT_EQ(data.playCount, 0);
    EXPECT_FALSE(data.clear);
}

}  // namespace
}  // namespace qv::test
