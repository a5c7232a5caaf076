/*
 * Answers requests inside the call itself, with house content built on the canvas root. root_ is a
 * plain reference, so both factory methods test rootAlive_ before they pass it on.
 */
#include "ads/desktop_ad_provider.h"

#include <cmath>

#include "ads/house_banner.h"
#include "ads/house_rewarded_ad.h"
#include "engine/scene/scene_object.h"

namespace qv {

DesktopAdProvider::DesktopAdProvider(SceneObject& canvasRoot, float density, const SpriteAtlas* atlas)
    : root_(canvasRoot), rootAlive_(canvasRoot.LifeToken()), atlas_(atlas) {
    SetDensity(density);
}

// A banner already made keeps the scale it was given; a new density counts from the next
// CreateBanner.
void DesktopAdProvider::SetDensity(float density) {
    density_ = std::isfinite(density) && density > 0.0f ? density : DefaultDensity;
}

void DesktopAdProvider::Initialize(std::string_view, std::function<void()> done) {
    if (done) done();
}

std::unique_ptr<IBannerAd> DesktopAdProvider::CreateBanner(std::string_view, AdSize size, AdPosition position) {
    if (rootAlive_.expired()) return nullptr;
    return std::make_unique<HouseBanner>(root_, size, position, density_ / DefaultDensity, atlas_);
}

void DesktopAdProvider::LoadRewarded(std::string_view, RewardedLoaded done) {
    if (!done) return;
    if (rootAlive_.expired()) {
        done(nullptr, "The interface is gone");
        return;
    }
    // loads_ moves on only when a video is made, so a refused load skips no tip.
    done(std::make_unique<HouseRewardedAd>(root_, videoSeconds_, atlas_, loads_++), {});
}

}  // namespace qv
