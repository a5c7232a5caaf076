#pragma once
// An ad provider without a network, scripted by tests: loads answer at once
// (or are held until Complete... is called), with a video, an error or
// nothing; the shown video earns its reward, closes or fails when told.
// What the AD asked for is recorded (banner calls, positions, loads).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_provider.h"

namespace qv {

class NullBannerAd final : public IBannerAd {
public:
    NullBannerAd(AdSize size, AdPosition position, float scale) : size_(size), position_(position), scale_(scale) {}

    void Load() override { ++loads_; }
    void Show() override {
        visible_ = true;
        ++shows_;
    }
    void Hide() override { visible_ = false; }
    void SetPosition(int x, int y) override {
        x_ = x;
        y_ = y;
        ++moves_;
    }
    float GetWidthInPixels() const override;
    float GetHeightInPixels() const override;
    void Destroy() override { destroyed_ = true; }

    bool Visible() const { return visible_; }
    int Loads() const { return loads_; }
    int Shows() const { return shows_; }
    int Moves() const { return moves_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    AdPosition CreatedAt() const { return position_; }
    bool Destroyed() const { return destroyed_; }

private:
    AdSize size_;
    AdPosition position_;
    float scale_;
    bool visible_ = true;  // as a network banner: visible until hidden
    bool destroyed_ = false;
    int loads_ = 0;
    int shows_ = 0;
    int moves_ = 0;
    int x_ = 0;
    int y_ = 0;
};

class NullRewardedAd final : public IRewardedAd {
public:
    bool CanShowAd() const override { return canShow_ && !destroyed_; }
    void Show(std::function<void()> onReward) override;
    void Destroy() override { destroyed_ = true; }

    // Scripting the shown video.
    void EarnReward();
    void Close() { OnAdFullScreenContentClosed.Raise(); }
    void FailToShow(std::string reason) { OnAdFullScreenContentFailed.Raise(std::move(reason)); }
    void SetCanShow(bool on) { canShow_ = on; }

    bool Shown() const { return shown_; }
    bool Destroyed() const { return destroyed_; }

private:
    std::function<void()> onReward_;
    bool canShow_ = true;
    bool shown_ = false;
    bool destroyed_ = false;
};

class NullAdProvider final : public IAdProvider {
public:
    // How the next loads answer.
    enum class LoadAnswer { Ad, Error, Nothing };

    explicit NullAdProvider(float density = 0.0f) : density_(density) {}

    void Initialize(std::string_view applicationId, std::function<void()> done) override;
    std::unique_ptr<IBannerAd> CreateBanner(std::string_view adUnit, AdSize size, AdPosition position) override;
    void LoadRewarded(std::string_view adUnit, RewardedLoaded done) override;
    float ScreenDensity() const override { return density_; }

    void SetDensity(float density) { density_ = density; }
    void SetLoadAnswer(LoadAnswer answer, std::string error = "No fill") {
        answer_ = answer;
        error_ = std::move(error);
    }
    // Loads wait for CompletePendingLoads instead of answering at once.
    void SetDeferLoads(bool on) { defer_ = on; }
    // Answers the held loads, oldest first, as the current answer says.
    void CompletePendingLoads();

    int Initializations() const { return initializations_; }
    const std::string& ApplicationID() const { return applicationId_; }
    int RewardedLoads() const { return rewardedLoads_; }
    const std::string& LastAdUnit() const { return lastAdUnit_; }
    // The last banner / rewarded video handed out (owned by their holder;
    // null before the first).
    NullBannerAd* Banner() const { return banner_; }
    NullRewardedAd* Rewarded() const { return rewarded_; }

private:
    void Answer(RewardedLoaded& done);

    float density_;
    LoadAnswer answer_ = LoadAnswer::Ad;
    std::string error_;
    bool defer_ = false;
    std::vector<RewardedLoaded> pending_;
    int initializations_ = 0;
    std::string applicationId_;
    int rewardedLoads_ = 0;
    std::string lastAdUnit_;
    NullBannerAd* banner_ = nullptr;
    NullRewardedAd* rewarded_ = nullptr;
};

}  // namespace qv
