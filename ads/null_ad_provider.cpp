/*
 * Plays the ad network's part in memory: banners report their size in scaled pixels, and rewarded
 * loads are answered from a script. LoadRewarded either answers at once or queues the callback
 * until CompletePendingLoads, and both routes end in Answer. The ads created here belong to
 * whoever receives them; the provider keeps raw pointers, which dangle once that owner lets go.
 */
#include "ads/null_ad_provider.h"

#include <utility>

namespace qv {

namespace {

// Rounds half up for sizes from zero up: 25 dp at scale 1.5 is 37.5, and adding 0.5 before
// truncating gives 38.
float Pixels(int dp, float scale) { return static_cast<float>(static_cast<int>(static_cast<float>(dp) * scale + 0.5f)); }

}  // namespace

float NullBannerAd::GetWidthInPixels() const { return Pixels(size_.width, scale_); }
float NullBannerAd::GetHeightInPixels() const { return Pixels(size_.height, scale_); }

void NullRewardedAd::Show(std::function<void()> onReward) {
    shown_ = true;
    canShow_ = false;  // a video plays once
    onReward_ = std::move(onReward);
}

void NullRewardedAd::EarnReward() {
    if (onReward_) onReward_();
}

void NullAdProvider::Initialize(std::string_view applicationId, std::function<void()> done) {
    ++initializations_;
    applicationId_ = std::string(applicationId);
    if (done) done();
}

std::unique_ptr<IBannerAd> NullAdProvider::CreateBanner(std::string_view adUnit, AdSize size, AdPosition position) {
    lastAdUnit_ = std::string(adUnit);
    const float scale = density_ > 0.0f ? density_ / 160.0f : 1.0f;
    auto banner = std::make_unique<NullBannerAd>(size, position, scale);
    banner_ = banner.get();
    return banner;
}

void NullAdProvider::LoadRewarded(std::string_view adUnit, RewardedLoaded done) {
    ++rewardedLoads_;
    lastAdUnit_ = std::string(adUnit);
    if (defer_) {
        pending_.push_back(std::move(done));
        return;
    }
    Answer(done);
}

void NullAdProvider::CompletePendingLoads() {
    // Taken out first, so a callback that loads again while deferring appends to pending_ and not
    // to the vector being walked.
    std::vector<RewardedLoaded> loads = std::move(pending_);
    pending_.clear();
    for (RewardedLoaded& done : loads) Answer(done);
}

void NullAdProvider::Answer(RewardedLoaded& done) {
    switch (answer_) {
        case LoadAnswer::Ad: {
            auto ad = std::make_unique<NullRewardedAd>();
            rewarded_ = ad.get();
            done(std::move(ad), {});
            return;
        }
        case LoadAnswer::Error:
            done(nullptr, error_);
            return;
        case LoadAnswer::Nothing:
            done(nullptr, {});
            return;
    }
}

}  // namespace qv
