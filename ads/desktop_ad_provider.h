#pragma once
// The ad provider of the desktop build: no network, house content drawn with
// the interface toolkit on the interface canvas. The banner is a framed card
// (HouseBanner) and the rewarded video a full-screen card with a countdown
// (HouseRewardedAd). Loads always succeed and answer at once.
//
// The caller gives the canvas root (the object with the Canvas, whose camera
// is the interface camera) and the screen density SDL reports (0 or an
// unusable value: 160, one pixel per dp). Once the canvas is gone, banners
// are not made and loads answer with an error.
#include <memory>

#include "ads/ad_provider.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

class DesktopAdProvider final : public IAdProvider {
public:
    static constexpr float DefaultDensity = 160.0f;
    static constexpr int DefaultVideoSeconds = 5;

    explicit DesktopAdProvider(SceneObject& canvasRoot, float density = DefaultDensity,
                               const SpriteAtlas* atlas = nullptr);

    void Initialize(std::string_view applicationId, std::function<void()> done) override;
    std::unique_ptr<IBannerAd> CreateBanner(std::string_view adUnit, AdSize size, AdPosition position) override;
    void LoadRewarded(std::string_view adUnit, RewardedLoaded done) override;
    float ScreenDensity() const override { return density_; }

    // The screen moved to another display.
    void SetDensity(float density);
    // How long the rewarded card counts down (at least one second).
    int VideoSeconds() const { return videoSeconds_; }
    void SetVideoSeconds(int seconds) { videoSeconds_ = seconds < 1 ? 1 : seconds; }

private:
    SceneObject& root_;
    std::weak_ptr<const void> rootAlive_;
    float density_ = DefaultDensity;
    const SpriteAtlas* atlas_;
    int videoSeconds_ = DefaultVideoSeconds;
    int loads_ = 0;  // each video shows the next tip
};

}  // namespace qv
