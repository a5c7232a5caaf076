#pragma once
// The ad network as the game uses it: a banner of one fixed size that is
// moved over an interface slot and shown or hidden, and rewarded videos that
// are loaded ahead, shown once and report whether the reward was earned.
// AD (ads/ad.h) drives one provider; the desktop build shows house content
// through DesktopAdProvider, tests script NullAdProvider.
//
// Positions of the banner are device-independent pixels (dp, 160 per inch)
// from the screen's top-left corner; its size is reported in pixels.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/event.h"

namespace qv {

// A banner size in dp.
struct AdSize {
    int width = 0;
    int height = 0;
    // The medium rectangle.
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

// Where a banner is created before it is first moved.
enum class AdPosition { Top, Bottom, Center };

class IBannerAd {
public:
    virtual ~IBannerAd() = default;
    // Loads content with a default request.
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The banner's top-left corner in dp from the screen's top-left corner.
    virtual void SetPosition(int x, int y) = 0;
    virtual float GetWidthInPixels() const = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual void Destroy() = 0;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual bool CanShowAd() const = 0;
    // Shows the video; `onReward` runs when the player has earned the reward
    // (before or without the content closing).
    virtual void Show(std::function<void()> onReward) = 0;
    virtual void Destroy() = 0;

    // The full-screen content went away.
    Event<> OnAdFullScreenContentClosed;
    // The content could not be shown (the reason).
    Event<std::string> OnAdFullScreenContentFailed;
};

class IAdProvider {
public:
    // Completion of a rewarded load: the ad, or none with an error text (an
    // empty error with no ad: the network answered with nothing).
    using RewardedLoaded = std::function<void(std::unique_ptr<IRewardedAd> ad, std::string error)>;

    virtual ~IAdProvider() = default;
    // Starts the network; `done` may run at once or later.
    virtual void Initialize(std::string_view applicationId, std::function<void()> done) = 0;
    virtual std::unique_ptr<IBannerAd> CreateBanner(std::string_view adUnit, AdSize size, AdPosition position) = 0;
    // Loads a rewarded video for the ad unit with a default request; `done`
    // may run at once or later.
    virtual void LoadRewarded(std::string_view adUnit, RewardedLoaded done) = 0;
    // Pixels per inch of the screen; 0 when the platform does not know.
    virtual float ScreenDensity() const = 0;
};

}  // namespace qv
