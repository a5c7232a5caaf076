// The AD over a scripted provider: densities, the banner's moves, start-up,
// and the rewarded video's loads and outcomes (driven by an engine's frames).
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "ads/null_ad_provider.h"
#include "engine/log/log.h"
#include "engine/runtime/engine.h"

namespace qv {
namespace {

// One screen: the density the provider reports, then the dpi, the scale and the pixels of 300 dp
// that the AD must derive from it.
struct DensityCase {
    const char* name;
    float density;
    float dpi;
    float scale;
    int dp300Pixels;
};

class ADDensity : public ::testing::TestWithParam<DensityCase> {};

TEST_P(ADDensity, ConvertsThroughTheScreenDensity) {
    const DensityCase& c = GetParam();
    NullAdProvider provider(c.density);
    AD ad(provider);
    EXPECT_FLOAT_EQ(ad.DPI(), c.dpi);
    EXPECT_FLOAT_EQ(ad.DPIScale(), c.scale);
    EXPECT_EQ(ad.DPToPixel(300.0f), c.dp300Pixels);
    // The second coordinate checks rounding on a small value: 0.4 dp is 1.2 px at scale 3 and
    // gives 1, but at scale 1 it gives 0.
    EXPECT_EQ(ad.DPToPixel(300.0f, 0.4f), (Vec2i{c.dp300Pixels, static_cast<int>(0.4f * c.scale + 0.5f)}));
    // At 480 dpi, 900 px / 3 is 300 dp, less the half: 299.5. Zero pixels therefore come out
    // negative.
    const Vec2 dp = ad.PixelToDP(static_cast<float>(c.dp300Pixels), 0.0f);
    EXPECT_FLOAT_EQ(dp.x, 299.5f) << "PixelToDP takes half a dp off";
    EXPECT_FLOAT_EQ(dp.y, -0.5f);
}

// Zero and negative densities must fall back to 160 dpi, where one dp is one pixel; dividing by
// them would break the conversions.
INSTANTIATE_TEST_SUITE_P(Screens, ADDensity,
                         ::testing::Values(DensityCase{"Xxhdpi", 480.0f, 480.0f, 3.0f, 900},
                                           DensityCase{"Mdpi", 160.0f, 160.0f, 1.0f, 300},
                                           DensityCase{"Hdpi", 240.0f, 240.0f, 1.5f, 450},
                                           DensityCase{"Unknown", 0.0f, 160.0f, 1.0f, 300},
                                           DensityCase{"Negative", -5.0f, 160.0f, 1.0f, 300}),
                         [](const ::testing::TestParamInfo<DensityCase>& p) { return std::string(p.param.name); });

TEST(AD, OnA480DpiScreenNineHundredAndOnePixelsMoveTheBannerTo300Dp) {
    NullAdProvider provider(480.0f);
    AD ad(provider);
    // 901 / 3 = 300.3333, less 0.5.
    EXPECT_NEAR(ad.PixelToDP(901.0f), 299.8333f, 1e-3f);
    ad.SetBannerPosition(901.0f, 901.0f);  // no banner yet: nothing to move
    ad.CreateBanner(AdPosition::Top);
    // The size is in pixels: 300 × 250 dp at scale 3.
    EXPECT_EQ(ad.GetBannerSize(), (Vec2{900.0f, 750.0f}));
    // The banner takes whole dp, so 299.8333 is rounded to 300 on the way.
    ad.SetBannerPosition(901.0f, 3.0f);
    EXPECT_EQ(provider.Banner()->X(), 300);
    EXPECT_EQ(provider.Banner()->Y(), 0) << "3 px → 0.5 dp rounds to even";
}

TEST(AD, InitStartsOnceAndLeavesTheBannerHidden) {
    NullAdProvider provider(160.0f);
    AdConfig config;
    config.ApplicationID = "app";
    config.MediumRectID = "banner-unit";
    config.MediationID = "video-unit";
    AD ad(provider, config);
    // Before a banner exists its size reads as zero.
    EXPECT_EQ(ad.GetBannerSize(), (Vec2{0.0f, 0.0f}));
    LogCapture log;
    ad.Init();
    ad.Init();
    // The second Init is logged too, but the counts below show that it starts nothing again.
    EXPECT_EQ(log.Count("AD Init"), 2u);
    EXPECT_EQ(provider.Initializations(), 1);
    EXPECT_EQ(provider.ApplicationID(), "app");
    EXPECT_EQ(provider.RewardedLoads(), 1);
    ASSERT_NE(provider.Banner(), nullptr);
    // Banner and video requests both overwrite this record, so finding the banner's unit here also
    // shows that the banner was requested after the video.
    EXPECT_EQ(provider.LastAdUnit(), "banner-unit");
    EXPECT_EQ(provider.Banner()->CreatedAt(), AdPosition::Top);
    EXPECT_EQ(provider.Banner()->Loads(), 1);
    // A NullBannerAd starts out visible, so this holds only if Init hid it.
    EXPECT_FALSE(provider.Banner()->Visible());
    EXPECT_TRUE(ad.IsReadyRewardAD());
    EXPECT_EQ(ad.GetBannerSize(), (Vec2{300.0f, 250.0f}));

    ad.ShowBanner();
    EXPECT_TRUE(provider.Banner()->Visible());
    ad.HideBanner();
    EXPECT_FALSE(provider.Banner()->Visible());
}

// An engine whose frames run the AD's waits.
struct RewardedVideo : ::testing::Test {
    // Members are destroyed in reverse order: the AD goes first, then the provider it was built
    // on, and the engine that runs its waits last.
    Engine engine;
    NullAdProvider provider{160.0f};
    AD ad{provider};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};

TEST_F(RewardedVideo, ClosingBeforeTheRewardIsUserCancelAndLoadsTheNextVideo) {
    ad.CreateRewardAD();
    // Kept now because provider.Rewarded() moves on to the next video as soon as a later load
    // answers.
    NullRewardedAd* first = provider.Rewarded();
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    EXPECT_TRUE(first->Shown());
    EXPECT_TRUE(ad.IsWaitForAdRewarded());
    Frames(3);
    EXPECT_FALSE(shown.IsCompleted()) << "waits while the video is on screen";
    first->Close();
    // Close only raises the event; the waiting task completes in an engine frame.
    Frames(1);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
    EXPECT_FALSE(ad.IsRewarded());
    EXPECT_FALSE(ad.IsWaitForAdRewarded());
    // The next video is a new one (a second load, not yet shown); its address
    // may be the first one's again, which the allocator is free to reuse.
    EXPECT_EQ(provider.RewardedLoads(), 2);
    ASSERT_NE(provider.Rewarded(), nullptr);
    EXPECT_FALSE(provider.Rewarded()->Shown());
    EXPECT_TRUE(ad.IsReadyRewardAD());
}

TEST_F(RewardedVideo, TheEarnedRewardIsSuccessOnceTheVideoCloses) {
    ad.CreateRewardAD();
    NullRewardedAd* video = provider.Rewarded();
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    // Runs the callback that the AD handed to Show, so the reward is noted at once, without a
    // frame.
    video->EarnReward();
    EXPECT_TRUE(ad.IsRewarded());
    Frames(2);
    EXPECT_FALSE(shown.IsCompleted()) << "the reward alone does not end the wait";
    video->Close();
    Frames(1);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::Success);

    // The next show starts without the last reward.
    NullRewardedAd* next = provider.Rewarded();
    // The reward flag is cleared when the show starts, so closing this video unrewarded cannot
    // return the earlier Success.
    Task<ErrorCode> again = ad.ShowRewardADAsync();
    EXPECT_FALSE(ad.IsRewarded());
    next->Close();
    Frames(1);
    EXPECT_EQ(again.Result(), ErrorCode::UserCancel);
}

TEST_F(RewardedVideo, AVideoThatFailsToShowIsUserCancel) {
    ad.CreateRewardAD();
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    // Takes the failure event instead of the closed one; the wait must end on either, or the
    // caller would hang.
    provider.Rewarded()->FailToShow("no window");
    Frames(1);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
}

TEST_F(RewardedVideo, WithoutAReadyVideoTheShowEndsAtOnce) {
    // Nothing has been loaded in this fixture yet, so the task comes back already completed and
    // needs no frame.
    Task<ErrorCode> none = ad.ShowRewardADAsync();
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.Result(), ErrorCode::UserCancel);
    EXPECT_FALSE(ad.IsWaitForAdRewarded());

    ad.CreateRewardAD();
    Task<ErrorCode> first = ad.ShowRewardADAsync();
    // The refused call must leave the first show alone: its video is still the provider's latest,
    // and closing it below ends the first wait.
    Task<ErrorCode> second = ad.ShowRewardADAsync();
    ASSERT_TRUE(second.IsCompleted()) << "one video on screen at a time";
    EXPECT_EQ(second.Result(), ErrorCode::UserCancel);
    provider.Rewarded()->Close();
    Frames(1);
    EXPECT_EQ(first.Result(), ErrorCode::UserCancel);
}

// A load that brings no video, and the log text it must leave.
struct FailedLoadCase {
    const char* name;
    NullAdProvider::LoadAnswer answer;
    const char* logged;
};

// RewardedVideo is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RewardedLoadFailure : public RewardedVideo, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(RewardedLoadFailure, LeavesNoVideoUntilALaterLoadSucceeds) {
    const FailedLoadCase& c = GetParam();
    ad.CreateRewardAD();
    NullRewardedAd* video = provider.Rewarded();
    // Set after the first video has arrived, so the load that fails is the one following its
    // close.
    provider.SetLoadAnswer(c.answer, "Network timeout");
    LogCapture log;
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    // Closed through the saved pointer: a failed load leaves provider.Rewarded() unchanged, so
    // after this it may point to a video that no longer exists.
    video->Close();
    Frames(1);
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(ad.IsReadyRewardAD());
    Task<ErrorCode> none = ad.ShowRewardADAsync();
    EXPECT_EQ(none.Result(), ErrorCode::UserCancel);

    // The failure is not final: a new request is enough to recover.
    provider.SetLoadAnswer(NullAdProvider::LoadAnswer::Ad);
    ad.CreateRewardAD();
    EXPECT_TRUE(ad.IsReadyRewardAD());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RewardedLoadFailure,
    ::testing::Values(FailedLoadCase{"Error", NullAdProvider::LoadAnswer::Error, "Rewarded ad failed to load : Network timeout"},
                      FailedLoadCase{"Nothing", NullAdProvider::LoadAnswer::Nothing, "Rewarded ad is null"}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& p) { return std::string(p.param.name); });

TEST_F(RewardedVideo, OnlyTheNewestOfOverlappingLoadsIsKept) {
    provider.SetDeferLoads(true);
    ad.CreateRewardAD();
    ad.CreateRewardAD();
    // Both requests are held by the provider, so neither has produced a video.
    EXPECT_FALSE(ad.IsReadyRewardAD());
    provider.CompletePendingLoads();  // the older answer comes first and is dropped
    ASSERT_TRUE(ad.IsReadyRewardAD());
    // Loads are answered oldest first, so this is the second request's video; seeing it shown
    // below proves that the AD kept that one.
    NullRewardedAd* kept = provider.Rewarded();
    Task<ErrorCode> shown = ad.ShowRewardADAsync();
    EXPECT_TRUE(kept->Shown());
    kept->Close();
    Frames(1);
    EXPECT_TRUE(shown.IsCompleted());
}

TEST(AD, AnswersAndWaitsThatOutliveTheADAreDropped) {
    Engine engine;
    NullAdProvider provider(160.0f);
    provider.SetDeferLoads(true);
    // Declared outside the block so that the task outlives the AD and can be examined afterwards.
    Task<ErrorCode> shown;
    {
        AD ad(provider);
        ad.CreateRewardAD();
        // Answers the first request only; the one made further down stays queued until the AD has
        // been destroyed.
        provider.CompletePendingLoads();
        shown = ad.ShowRewardADAsync();
        ad.CreateRewardAD();  // drops the video on screen: the wait ends
        EXPECT_FALSE(ad.IsWaitForAdRewarded());
    }
    provider.CompletePendingLoads();  // the AD is gone: nobody takes the video
    // The wait is resumed only now, after the AD's destruction, so it has to finish without
    // touching the AD.
    engine.Frame(0.02);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ErrorCode::UserCancel);
}

}  // namespace
}  // namespace qv
