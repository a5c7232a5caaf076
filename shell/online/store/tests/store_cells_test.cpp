// The store's small rules: how much of each rating star shows, how wide the
// viewer gets for a map, how a map name's length is counted, the category
// names the server is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/online/store/map_store_category.h"
#include "shell/online/store/ui_map_store_list_item.h"
#include "shell/online/store/ui_map_viewer.h"
#include "shell/online/store/ui_upload_map.h"

namespace qv {
namespace {

struct StarCase {
    float rating;
    std::vector<float> insets;  // the right inset of each star, star width 1; -1: hidden
};

class RatingStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(RatingStars, ShowTheirLeftPartRoundedToATenthHalvesToEven) {
    const StarCase& c = GetParam();
    for (int i = 0; i < UIMapStoreListItem::StarCount; ++i) {
        const float fill = UIMapStoreListItem::StarFill(c.rating, i);
        const float expected = c.insets[static_cast<size_t>(i)];
        if (expected < 0.0f) {
            EXPECT_LE(fill, 0.0f) << "star " << i;
            continue;
        }
        ASSERT_GT(fill, 0.0f) << "star " << i;
        EXPECT_NEAR(UIMapStoreListItem::RightInset(fill, 1.0f), expected, 1e-5f) << "star " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratings, RatingStars,
                         ::testing::Values(StarCase{3.25f, {0, 0, 0, 0.8f, -1}},  // 0.25 rounds to 0.2
                                           StarCase{1.75f, {0, 0.2f, -1, -1, -1}},  // 0.75 rounds to 0.8
                                           StarCase{0.0f, {-1, -1, -1, -1, -1}},
                                           StarCase{5.0f, {0, 0, 0, 0, 0}},
                                           StarCase{4.96f, {0, 0, 0, 0, 0}}));

TEST(MapViewerWidth, FollowsTheMapFromTwentyFiveCellsOn) {
    UIMapViewer viewer;
    EXPECT_NEAR(viewer.WidthFor(45), 7.25f, 1e-4f);
    EXPECT_NEAR(viewer.WidthFor(25), 4.05f, 1e-4f);
    EXPECT_NEAR(viewer.WidthFor(3), 4.05f, 1e-4f);
    viewer.SetBoardSize({0.25f, 1.35f});
    EXPECT_NEAR(viewer.WidthFor(30), 0.25f + 30 * 0.16f, 1e-4f);
}

TEST(MapName, LengthCountsUtf16Units) {
    EXPECT_EQ(UIUploadMap::Utf16Length("ab"), 2u);
    EXPECT_EQ(UIUploadMap::Utf16Length("맵이름"), 3u);
    EXPECT_EQ(UIUploadMap::Utf16Length("\xF0\x9F\x98\x80"), 2u);  // one emoji, a surrogate pair
    EXPECT_EQ(UIUploadMap::Utf16Length(""), 0u);
}

TEST(StoreCategory, NamesGoBothWays) {
    for (int i = 0; i <= 8; ++i) {
        const auto category = static_cast<MapStoreCategory>(i);
        EXPECT_EQ(CategoryFromName(CategoryName(category)), category);
    }
    EXPECT_EQ(CategoryName(MapStoreCategory::MyMap), "MyMap");
    EXPECT_FALSE(CategoryFromName("mymap").has_value());
    EXPECT_FALSE(CategoryFromName("StoreCell").has_value());
}

}  // namespace
}  // namespace qv
