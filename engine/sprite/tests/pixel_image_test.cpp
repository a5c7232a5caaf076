/*
 * Checks that pixels are addressed by column and row, that an edit inside the image raises its
 * version while one outside changes nothing, and that a copy has its own id and pixels.
 */
#include <gtest/gtest.h>

#include "engine/sprite/pixel_image.h"

namespace qv {
namespace {

TEST(PixelImage, PixelsByColumnAndRowWithAVersionPerEdit) {
    PixelImage image(3, 2, Color::White());
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Pixels().size(), 6u);
    const uint64_t v0 = image.Version();
    image.SetPixel(2, 1, {1, 0, 0, 1});
    EXPECT_EQ(image.GetPixel(2, 1), (Color{1, 0, 0, 1}));
    // Column 2 of row 1 in an image 3 wide: 1 * 3 + 2 = 5.
    EXPECT_EQ(image.Pixels()[5], (Color{1, 0, 0, 1}));  // rows bottom first, x fastest
    EXPECT_GT(image.Version(), v0);

    // Outside: reads clear, writes nothing, keeps the version.
    const uint64_t v1 = image.Version();
    image.SetPixel(3, 0, {0, 1, 0, 1});
    image.SetPixel(0, -1, {0, 1, 0, 1});
    EXPECT_EQ(image.Version(), v1);
    EXPECT_EQ(image.GetPixel(-1, 0), Color::Clear());

    PixelImage copy = image;
    EXPECT_NE(copy.Id(), image.Id());
    EXPECT_EQ(copy.GetPixel(2, 1), (Color{1, 0, 0, 1}));
    // Resetting the copy must leave the original 3 wide.
    copy.Reset(1, 1);
    EXPECT_EQ(copy.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(image.Width(), 3);
}

}  // namespace
}  // namespace qv
