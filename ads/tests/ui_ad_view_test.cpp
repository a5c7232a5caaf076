// The banner slot on a 1280 × 720 screen (interface camera half-height 2.4:
// 150 pixels per unit): its size around the banner and where it moves the
// banner, with a scripted provider and with the desktop's house card.
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "ads/desktop_ad_provider.h"
#include "ads/null_ad_provider.h"
#include "ads/tests/ad_screen_fixture.h"
#include "ads/ui_ad_view.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

struct SlotCase {
    const char* name;
    float density;
    Vec2 anchor;  // the pivot sits at the same fractions
    Vec2 position;
    float safeLeft;  // px
    Vec2 size;       // the slot's, interface units
    int x;           // the banner's top-left corner, dp
    int y;
};

class SlotPlacement : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotPlacement, SizesTheSlotAroundTheBannerAndMovesTheBannerIntoIt) {
    const SlotCase& c = GetParam();
    AdScreen screen;
    NullAdProvider provider(c.density);
    AD ad(provider);
    ad.Init();
    screen.cameras.SetScreen(1280, 720, Rect{c.safeLeft, 0.0f, 1280.0f - c.safeLeft, 720.0f});

    SceneObject& slot = screen.Scene().CreateObject("Ad", screen.root);
    RectLayout& rect = slot.AddComponent<RectLayout>();
    rect.SetPinned(c.anchor, {1.0f, 1.0f}, c.position);
    UIADView& view = slot.AddComponent<UIADView>();
    EXPECT_EQ(view.Border(), (Vec2{0.1f, 0.1f}));
    view.Bind(&ad, &screen.cameras);
    screen.driver->RunFrames(1);  // laid out

    view.Show();
    EXPECT_TRUE(view.IsShown());
    EXPECT_NEAR(rect.SizeDelta().x, c.size.x, 1e-4f);
    EXPECT_NEAR(rect.SizeDelta().y, c.size.y, 1e-4f);
    EXPECT_EQ(provider.Banner()->X(), c.x);
    EXPECT_EQ(provider.Banner()->Y(), c.y);
    EXPECT_FALSE(provider.Banner()->Visible()) << "the banner comes up a frame later";
    screen.driver->RunFrames(1);
    EXPECT_TRUE(provider.Banner()->Visible());
    EXPECT_EQ(provider.Banner()->X(), c.x) << "placed again, at the same place";
    EXPECT_EQ(provider.Banner()->Y(), c.y);

    view.Hide();
    EXPECT_FALSE(view.IsShown());
    EXPECT_FALSE(provider.Banner()->Visible());
}

// Banner 300 × 250 dp. Centred slot at (0.01, -0.31): the pivot's screen
// point is (641.5, 406.5). Top-left slot at (0.25, -0.25) from the canvas's
// corner (the fitted canvas reaches 1 px past each screen edge): the border
// moves the point to (51.5, 51.5). PixelToDP takes half a dp off before
// rounding.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotPlacement,
    ::testing::Values(
        SlotCase{"Centred", 160.0f, {0.5f, 0.5f}, {0.01f, -0.31f}, 0.0f, {2.2f, 1.866667f}, 491, 281},
        SlotCase{"TopLeft", 160.0f, {0.0f, 1.0f}, {0.25f, -0.25f}, 0.0f, {2.2f, 1.866667f}, 51, 51},
        SlotCase{"DoubleDensity", 320.0f, {0.5f, 0.5f}, {0.01f, -0.31f}, 0.0f, {4.2f, 3.533333f}, 170, 78},
        SlotCase{"NotchOnTheLeft", 160.0f, {0.5f, 0.5f}, {0.01f, -0.31f}, 40.0f, {2.2f, 1.866667f}, 451, 281}),
    [](const ::testing::TestParamInfo<SlotCase>& p) { return std::string(p.param.name); });

TEST(UIADView, HidingBeforeTheNextFrameKeepsTheBannerDown) {
    AdScreen screen;
    NullAdProvider provider(160.0f);
    AD ad(provider);
    ad.Init();
    SceneObject& window = screen.Scene().CreateObject("Window", screen.root);
    window.AddComponent<RectLayout>().SetStretch();
    SceneObject& slot = screen.Scene().CreateObject("Ad", &window);
    slot.AddComponent<RectLayout>();
    UIADView& view = slot.AddComponent<UIADView>();
    view.Bind(&ad, &screen.cameras);

    view.Show();
    view.Hide();
    screen.driver->RunFrames(2);
    EXPECT_FALSE(provider.Banner()->Visible());

    view.SetBorder({0.2f, 0.05f});
    view.Show();
    screen.driver->RunFrames(1);
    ASSERT_TRUE(provider.Banner()->Visible());
    const auto copy = view.Clone();  // a window made from a template
    const auto& copied = static_cast<const UIADView&>(*copy);
    EXPECT_FALSE(copied.IsShown());
    EXPECT_EQ(copied.Border(), (Vec2{0.2f, 0.05f}));
    EXPECT_EQ(copied.Ads(), &ad);
    window.SetActive(false);  // closed without Hide
    EXPECT_FALSE(provider.Banner()->Visible());
    EXPECT_FALSE(view.IsShown());
}

TEST(UIADView, UnboundOrOutlivingItsADItDoesNothing) {
    AdScreen screen;
    SceneObject& slot = screen.Scene().CreateObject("Ad", screen.root);
    slot.AddComponent<RectLayout>();
    UIADView& view = slot.AddComponent<UIADView>();
    view.Show();
    screen.driver->RunFrames(1);
    view.Hide();

    NullAdProvider provider(160.0f);
    {
        AD ad(provider);
        ad.Init();
        view.Bind(&ad, &screen.cameras);
        view.Show();
    }
    EXPECT_EQ(view.Ads(), nullptr);
    screen.driver->RunFrames(1);
    view.Hide();  // the AD is gone: nothing is touched (the sanitizers watch)
}

TEST(UIADView, TheHouseBannerCardFillsTheSlotInsideItsBorder) {
    AdScreen screen;
    DesktopAdProvider provider(*screen.root, 160.0f);
    AD ad(provider);
    ad.Init();
    SceneObject& slot = screen.Scene().CreateObject("Ad", screen.root);
    slot.AddComponent<RectLayout>().SetPinned({0.5f, 0.5f}, {1.0f, 1.0f}, {0.01f, -0.31f});
    UIADView& view = slot.AddComponent<UIADView>();
    view.Bind(&ad, &screen.cameras);
    screen.driver->RunFrames(1);
    ASSERT_EQ(screen.driver->FindControl("AdBanner"), nullptr) << "hidden until a slot shows it";

    view.Show();
    screen.driver->RunFrames(2);
    SceneObject* card = screen.driver->FindControl("AdBanner");
    ASSERT_NE(card, nullptr);
    const Rect banner = card->GetComponent<RectLayout>()->WorldRect();
    const Rect frame = slot.GetComponent<RectLayout>()->WorldRect();
    EXPECT_NEAR(banner.width, 2.0f, 1e-4f);  // 300 px
    EXPECT_NEAR(banner.height, 250.0f / 150.0f, 1e-4f);
    // Within the rounding to whole dp (and the half dp PixelToDP takes off):
    // the card sits in the slot, the border around it.
    const float dp = 1.0f / 150.0f;
    EXPECT_NEAR(banner.x - frame.x, 0.1f, 1.5f * dp);
    EXPECT_NEAR(frame.Max().y - banner.Max().y, 0.1f, 1.5f * dp);
    EXPECT_NEAR(frame.Max().x - banner.Max().x, 0.1f, 1.5f * dp);

    view.Hide();
    screen.driver->RunFrames(1);
    EXPECT_EQ(screen.driver->FindControl("AdBanner"), nullptr);
}

}  // namespace
}  // namespace qv
