#pragma once
// The desktop build's banner: a framed card on the interface canvas in place
// of a network banner, showing a gameplay tip or a featured level: the first
// after loading, the next one at each later Show (a slot shows the banner
// once per opening of its window, so each window that opens brings a fresh
// card). Its dp position and size go through the screen density
// to pixels and through the canvas's camera to the canvas's world.
//
// The card is a control "AdBanner" under the canvas root, drawn above the
// windows; it does not catch the pointer. It lives as long as the banner or
// the canvas, whichever ends first.
#include <cstddef>
#include <memory>

#include "ads/ad_provider.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

class HouseBanner final : public IBannerAd {
public:
    static constexpr int SortOrder = 30000;

    // `scale`: pixels per dp.
    HouseBanner(SceneObject& canvasRoot, AdSize size, AdPosition position, float scale, const SpriteAtlas* atlas);
    ~HouseBanner() override;
    HouseBanner(const HouseBanner&) = delete;
    HouseBanner& operator=(const HouseBanner&) = delete;

    void Load() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    float GetWidthInPixels() const override;
    float GetHeightInPixels() const override;
    void Destroy() override;

    // The card (null once it is gone).
    SceneObject* Card() const;
    // Which of HouseCard::Contents the card shows.
    size_t ContentIndex() const { return content_; }

private:
    void Place();
    void ShowContent();

    SceneObject* card_ = nullptr;
    std::weak_ptr<const void> cardAlive_;
    AdSize size_;
    float scale_;
    int x_ = 0;  // dp
    int y_ = 0;
    size_t content_ = 0;
    bool shownOnce_ = false;
};

}  // namespace qv
