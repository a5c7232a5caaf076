/*
 * Keeps one banner and one rewarded video going over a provider that may answer late. Each load
 * carries its own loadSerial_ value and a weak copy of alive_, and only the newest answer to a
 * living AD ends up in rewardedAd_. Showing a video sets isWaitForAdRewarded_, the video's events
 * or its destruction clear it, and ShowRewardADAsync polls it before loading the next video.
 * Without a banner, the banner calls do nothing or give a zero size.
 */
#include "ads/ad.h"

#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/math/rounding.h"
#include "engine/task/waits.h"

namespace qv {

AD::AD(IAdProvider& provider, AdConfig config) : provider_(provider), config_(std::move(config)) {}

AD::~AD() {
    // Goes first, so that an answer or a wait that runs during the destruction already finds the
    // AD gone.
    alive_.reset();
    TryDestroyAd();
    if (bannerView_) bannerView_->Destroy();
}

void AD::Init() {
    Log::Info("AD Init");
    if (inited_) return;
    inited_ = true;
    provider_.Initialize(config_.ApplicationID, [] {});
    CreateRewardAD();
    CreateBanner(AdPosition::Top);
}

void AD::CreateBanner(AdPosition position) {
    if (bannerView_) bannerView_->Destroy();
    bannerView_ = provider_.CreateBanner(config_.MediumRectID, AdSize::MediumRectangle(), position);
    if (!bannerView_) return;
    bannerView_->Load();
    bannerView_->Hide();
}

Vec2 AD::GetBannerSize() const {
    if (!bannerView_) return {};
    return {bannerView_->GetWidthInPixels(), bannerView_->GetHeightInPixels()};
}

void AD::ShowBanner() {
    if (!bannerView_) return;
    bannerView_->Hide();
    bannerView_->Show();
}

void AD::HideBanner() {
    if (bannerView_) bannerView_->Hide();
}

void AD::SetBannerPosition(float x, float y) {
    if (!bannerView_) return;
    const Vec2 dp = PixelToDP(x, y);
    bannerView_->SetPosition(RoundToIntHalfEven(dp.x), RoundToIntHalfEven(dp.y));
}

float AD::ReportedDensity() const {
    const float d = provider_.ScreenDensity();
    return std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

float AD::DPI() const {
    const float d = ReportedDensity();
    return d == 0.0f ? DefaultDPI : d;
}

// At a density of 240 this gives 240 / 160 = 1.5 pixels per dp; a NaN, infinite or negative
// density arrives here as 0 and gives 1.
float AD::DPIScale() const {
    const float d = ReportedDensity();
    return d == 0.0f ? 1.0f : d / DefaultDPI;
}

int AD::DPToPixel(float v) const { return static_cast<int>(v * DPIScale() + 0.5f); }

Vec2i AD::DPToPixel(float x, float y) const { return {DPToPixel(x), DPToPixel(y)}; }

float AD::PixelToDP(float v) const { return v / DPIScale() - 0.5f; }

Vec2 AD::PixelToDP(float x, float y) const { return {PixelToDP(x), PixelToDP(y)}; }

void AD::CreateRewardAD() {
    TryDestroyAd();
    // Counted up before the request, because the provider may answer inside LoadRewarded. If load
    // 2 starts while load 1 is open, answer 1 no longer matches and its ad is destroyed.
    const uint64_t load = ++loadSerial_;
    std::weak_ptr<const int> alive = alive_;
    provider_.LoadRewarded(config_.MediationID,
                           [this, alive, load](std::unique_ptr<IRewardedAd> ad, std::string error) {
                               if (alive.expired()) {
                                   if (ad) ad->Destroy();
                                   return;
                               }
                               OnRewardedLoaded(load, std::move(ad), std::move(error));
                           });
}

void AD::OnRewardedLoaded(uint64_t load, std::unique_ptr<IRewardedAd> ad, std::string error) {
    if (load != loadSerial_) {  // a newer load is under way
        if (ad) ad->Destroy();
        return;
    }
    if (!error.empty()) {
        if (ad) ad->Destroy();
        Log::Error("Rewarded ad failed to load : " + error);
        return;
    }
    if (!ad) {
        Log::Error("Rewarded ad is null");
        return;
    }
    ad->OnAdFullScreenContentClosed.Add([this] { isWaitForAdRewarded_ = false; });
    ad->OnAdFullScreenContentFailed.Add([this](const std::string&) { isWaitForAdRewarded_ = false; });
    rewardedAd_ = std::move(ad);
}

// Leaves loadSerial_ alone, so a load still open can deliver its video afterwards.
void AD::TryDestroyAd() {
    if (!rewardedAd_) return;
    rewardedAd_->Destroy();
    rewardedAd_.reset();
    // A video that is gone can neither close nor fail any more.
    isWaitForAdRewarded_ = false;
}

bool AD::IsReadyRewardAD() const { return rewardedAd_ != nullptr && rewardedAd_->CanShowAd(); }

Task<ErrorCode> AD::ShowRewardADAsync() {
    if (!IsReadyRewardAD() || isWaitForAdRewarded_) co_return ErrorCode::UserCancel;
    const std::weak_ptr<const int> alive = alive_;
    // Set before Show, which may report a failure before it returns: set afterwards, the flag
    // would overwrite that answer and the wait would not end.
    isWaitForAdRewarded_ = true;
    isRewarded_ = false;
    rewardedAd_->Show([this, alive] {
        if (!alive.expired()) isRewarded_ = true;
    });
    // Tests alive first, since the flag can be read only while the AD exists.
    auto closed = [this, alive] { return alive.expired() || !isWaitForAdRewarded_; };
    co_await Tasks::WaitUntil(closed);
    if (alive.expired()) co_return ErrorCode::UserCancel;
    // Does not touch isRewarded_, so the result of the video just shown can still be read below.
    CreateRewardAD();
    co_return isRewarded_ ? ErrorCode::Success : ErrorCode::UserCancel;
}

}  // namespace qv
