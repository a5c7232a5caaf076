// The desktop's house placements on the interface canvas: the rewarded card
// counts down in real time (also while the game is paused) and pays only when
// watched to the end; the banner card shows a fresh tip each time it comes up.
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "ads/desktop_ad_provider.h"
#include "ads/tests/ad_screen_fixture.h"
#include "engine/scene/scene_object.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

// A paused game with a rewarded video loaded and a button beneath the place where its card
// appears. The button's click count tells whether the card lets taps through.
struct HouseVideo : ::testing::Test {
    AdScreen screen;
    DesktopAdProvider provider{*screen.root, 0.0f};
    AD ad{provider};
    Button* below = nullptr;  // a window's button under the card
    int belowClicks = 0;

    HouseVideo() {
        SceneObject& o = screen.Scene().CreateObject("Below", screen.root);
        o.AddComponent<RectLayout>().SetPinned({0.5f, 0.5f}, {2.0f, 0.6f});
        o.AddComponent<Image>();
        below = &o.AddComponent<Button>();
        below->OnClick.Add([this] { ++belowClicks; });
        // Init loads the first video, so the tests can show one straight away.
        ad.Init();
        // With scaled time stopped, the countdown can only advance on real time.
        screen.engine.GetTime().SetTimeScale(0.0);  // shown from the pause window
        screen.Frames(1);
    }
    std::string CloseCaption() const {
        // Reads the localization key, not the translated text, and gives an empty string while no
        // card is up.
        SceneObject* caption = screen.driver->FindControl("AdVideoCloseText");
        return caption != nullptr ? caption->GetComponent<UILocalize>()->KEY() : "";
    }
};

TEST_F(HouseVideo, SkippingBeforeTheEndIsUserCancel) {
    ASSERT_TRUE(ad.IsReadyRewardAD());
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    ASSERT_NE(screen.driver->FindControl("AdVideo"), nullptr);
    EXPECT_EQ(CloseCaption(), "House/Skip");

    screen.Frames(200);  // 4 s of the 5
    EXPECT_FALSE(ad.IsRewarded());
    EXPECT_TRUE(screen.driver->Tap("Below")) << "the control is there";
    EXPECT_EQ(belowClicks, 0) << "under the card's dimmer";
    EXPECT_TRUE(screen.driver->Tap("AdVideoClose"));
    // The card goes with the tap itself, while the task needs the next frame to complete.
    EXPECT_EQ(screen.driver->FindControl("AdVideo"), nullptr);
    screen.Frames(1);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
    EXPECT_FALSE(ad.IsRewarded());

    // 2 s more take the total past 5 s, so a countdown still running after the skip would have
    // paid the reward by now.
    screen.Frames(100);  // the skipped countdown is over for good
    EXPECT_FALSE(ad.IsRewarded());
    EXPECT_TRUE(ad.IsReadyRewardAD()) << "the next video is loaded";
    EXPECT_TRUE(screen.driver->Tap("Below"));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(HouseVideo, WaitingItOutEarnsTheRewardAndTheCloseButtonEndsIt) {
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    // 249 frames of 0.02 s are 4.98 s; the single frame after them reaches 5 s.
    screen.Frames(249);
    EXPECT_FALSE(ad.IsRewarded()) << "a frame short of 5 s";
    screen.Frames(1);
    EXPECT_TRUE(ad.IsRewarded());
    EXPECT_EQ(CloseCaption(), "House/Close");
    screen.Frames(10);
    EXPECT_FALSE(shown.IsCompleted()) << "the card stays until closed";

    EXPECT_TRUE(screen.driver->Tap("AdVideoClose"));
    screen.Frames(1);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::Success);

    // The next video counts down from the start again.
    Task<ErrorCode> again = ad.ShowRewardADAsync();
    EXPECT_FALSE(ad.IsRewarded());
    EXPECT_EQ(CloseCaption(), "House/Skip");
    screen.Frames(100);
    EXPECT_TRUE(screen.driver->Tap("AdVideoClose"));
    screen.Frames(1);
    EXPECT_EQ(again.Result(), ErrorCode::UserCancel);
}

TEST_F(HouseVideo, ACanvasTornDownUnderTheCardFailsTheVideo) {
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    screen.Frames(10);
    screen.Scene().Destroy(*screen.root);
    // 51 frames are 1.02 s, long enough to contain a one-second step wherever the countdown stood.
    screen.Frames(51);  // the countdown's next second notices
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
    EXPECT_FALSE(ad.IsRewarded());
    EXPECT_FALSE(ad.IsReadyRewardAD()) << "without a canvas no video loads";
    // 6 s, longer than a whole video: the abandoned countdown must not pay late.
    screen.Frames(300);
    EXPECT_FALSE(ad.IsRewarded());
}

TEST(HouseBanner, EachShowingBringsTheNextCardAtItsPlace) {
    AdScreen screen;
    // 320 dpi is scale 2, so the 300 × 250 dp banner measures 600 × 500 px.
    DesktopAdProvider provider(*screen.root, 320.0f);
    AD ad(provider);
    ad.Init();
    EXPECT_EQ(ad.GetBannerSize(), (Vec2{600.0f, 500.0f}));
    screen.driver->RunFrames(1);
    auto text = [&] {
        SceneObject* o = screen.driver->FindControl("AdBannerText");
        return o != nullptr ? o->GetComponent<UILocalize>()->KEY() : "";
    };
    EXPECT_EQ(text(), "") << "hidden";
    ad.ShowBanner();
    EXPECT_EQ(text(), "House/Tip1");
    // Showing again without hiding first also moves on to the next card; tips and featured cards
    // take turns, and HideBanner does not advance them.
    ad.ShowBanner();
    EXPECT_EQ(text(), "House/Featured1");
    ad.HideBanner();
    EXPECT_EQ(text(), "");
    ad.ShowBanner();
    EXPECT_EQ(text(), "House/Tip2");

    // 40.5 / 2 - 0.5 = 19.75, rounded to 20 dp; 21 / 2 - 0.5 is exactly 10 dp.
    ad.SetBannerPosition(40.5f, 21.0f);  // 20 dp, 10 dp: 40 px, 20 px
    // The new position reaches the card's world rectangle through a layout pass.
    screen.driver->RunFrames(1);
    const Rect card = screen.driver->FindControl("AdBanner")->GetComponent<RectLayout>()->WorldRect();
    const Vec2 topLeft = screen.canvas->ScreenToCanvas({40.0f, 20.0f});
    EXPECT_NEAR(card.x, topLeft.x, 1e-4f);
    // Canvas y runs up, so the card's top edge is its maximum y.
    EXPECT_NEAR(card.Max().y, topLeft.y, 1e-4f);
    // 720 px over a camera height of 4.8 units makes 150 px per unit, so the card is 4 units wide.
    EXPECT_NEAR(card.width, 600.0f / 150.0f, 1e-4f);
}

}  // namespace
}  // namespace qv
