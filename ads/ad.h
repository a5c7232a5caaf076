#pragma once
// The game's advertising over one ad provider: a medium-rectangle banner that
// interface slots (UIADView) move over themselves and show while their window
// is open, and the rewarded video that lets the player skip a level.
//
// The shell owns one AD beside its provider and hands it to the screens; the
// AD holds every state of the placements (nothing is process-wide):
//
//     DesktopAdProvider provider(canvasRoot, sdlDensity, uiAtlas);
//     AD ad(provider, config);         // AdConfig: the network's identifiers
//     ad.Init();                       // first step of the start-up
//     ...
//     if (ad.IsReadyRewardAD()) {
//         if (co_await ad.ShowRewardADAsync() == ErrorCode::Success) Skip();
//     }
//
// Densities: one dp is one pixel at DefaultDPI; a platform that reports a
// density of 0 is taken as DefaultDPI. Pixel positions have their origin at
// the screen's top-left corner.
//
// One banner and at most one rewarded video exist at a time; every shown
// video is replaced by a newly loaded one. The provider may answer loads at
// once or later; an answer that comes after the AD is gone, or after a newer
// load began, is dropped.
#include <memory>

#include "ads/ad_config.h"
#include "ads/ad_provider.h"
#include "ads/error_code.h"
#include "engine/math/vec.h"
#include "engine/task/task.h"

namespace qv {

class AD {
public:
    static constexpr float DefaultDPI = 160.0f;

    explicit AD(IAdProvider& provider, AdConfig config = {});
    ~AD();
    AD(const AD&) = delete;
    AD& operator=(const AD&) = delete;

    const AdConfig& Config() const { return config_; }
    // Expires when the AD is destroyed (for holders that may outlive it).
    std::weak_ptr<const void> LifeToken() const { return alive_; }

    // Logs "AD Init"; the first call starts the network, loads a rewarded
    // video and creates the banner at the top of the screen, hidden.
    void Init();
    bool IsInited() const { return inited_; }

    // Replaces the banner by a new medium rectangle at `position`, loaded and
    // hidden.
    void CreateBanner(AdPosition position);
    bool HasBanner() const { return bannerView_ != nullptr; }
    // The banner's size in pixels; (0, 0) without a banner.
    Vec2 GetBannerSize() const;
    // Hides, then shows the banner (so it comes up over anything opened in
    // between).
    void ShowBanner();
    void HideBanner();
    // Moves the banner's top-left corner to the pixel (x, y) from the screen's
    // top-left corner (in whole dp).
    void SetBannerPosition(float x, float y);

    // The screen density (DefaultDPI when the platform reports none) and
    // the pixels per dp (1 then).
    float DPI() const;
    float DPIScale() const;
    // Integer part of v × DPIScale + 0.5.
    int DPToPixel(float v) const;
    Vec2i DPToPixel(float x, float y) const;
    // v ÷ DPIScale − 0.5.
    float PixelToDP(float v) const;
    Vec2 PixelToDP(float x, float y) const;

    // Drops the held video and loads a new one. A failed load logs
    // "Rewarded ad failed to load : " and the error, an empty answer
    // "Rewarded ad is null"; either leaves no video held.
    void CreateRewardAD();
    // Destroys the held video, if any (a wait on it ends).
    void TryDestroyAd();
    // A video is held and the network can show it.
    bool IsReadyRewardAD() const;
    // Shows the held video and waits, checking once per frame, until it
    // closes or fails to show; then loads the next one. Success when the
    // reward was earned, else UserCancel (also at once when no video is
    // ready or one is already on screen). Needs the engine's task scheduler.
    Task<ErrorCode> ShowRewardADAsync();

    // A rewarded video is on screen / its reward was earned.
    bool IsWaitForAdRewarded() const { return isWaitForAdRewarded_; }
    bool IsRewarded() const { return isRewarded_; }

private:
    void OnRewardedLoaded(uint64_t load, std::unique_ptr<IRewardedAd> ad, std::string error);
    // The platform's density, with unusable values (negative, not finite) as 0.
    float ReportedDensity() const;

    IAdProvider& provider_;
    AdConfig config_;
    bool inited_ = false;
    std::unique_ptr<IBannerAd> bannerView_;
    std::unique_ptr<IRewardedAd> rewardedAd_;
    bool isWaitForAdRewarded_ = false;
    bool isRewarded_ = false;
    uint64_t loadSerial_ = 0;
    // Expires with the AD: late answers of the provider and tasks still
    // waiting see it.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace qv
