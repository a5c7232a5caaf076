/*
 * Builds a hidden card once and afterwards only changes its texts, place and visibility. The
 * position is kept in dp in x_ and y_, and Place turns it into canvas units each time the card is
 * moved or shown. Load goes back to the first content and Show steps through the rest. The scene
 * can remove the card on its own, so the methods reach it through Card(), and once it is gone they
 * leave the scene alone.
 */
#include "ads/house_banner.h"

#include <utility>

#include "ads/house_card.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// The texts' line heights as shares of the card's height.
constexpr float TitleShare = 0.11f;
constexpr float TextShare = 0.08f;

float Pixels(float dp, float scale) { return static_cast<float>(static_cast<int>(dp * scale + 0.5f)); }

}  // namespace

HouseBanner::HouseBanner(SceneObject& canvasRoot, AdSize size, AdPosition position, float scale,
                         const SpriteAtlas* atlas)
    : size_(size), scale_(scale) {
    card_ = &HouseCard::Control(canvasRoot, "AdBanner");
    cardAlive_ = card_->LifeToken();
    RectLayout& rect = *card_->GetComponent<RectLayout>();
    // Both anchors sit at the parent's centre, so the position is an offset from there; Place
    // subtracts the canvas centre for this reason.
    rect.SetAnchor({0.5f, 0.5f});
    rect.SetPivot({0.0f, 1.0f});  // placed by its top-left corner, as the network places banners
    rect.SetSortOrder(SortOrder);
    rect.SetHit(HitMode::Ignore);
    HouseCard::Frame(*card_, atlas, Color{0.16f, 0.2f, 0.3f, 1.0f});
    const HouseCard::Content& first = HouseCard::Contents[0];
    // The font sizes given here are provisional: once Place finds the canvas, it sets them from
    // the card's height.
    HouseCard::Text(*card_, "AdBannerTitle", first.title, 0.22f, {0.06f, 0.72f}, {0.94f, 0.95f});
    HouseCard::Text(*card_, "AdBannerText", first.text, 0.17f, {0.06f, 0.06f}, {0.94f, 0.7f});

    // The starting place in dp, from the screen the canvas's camera draws.
    const Canvas* canvas = canvasRoot.GetComponent<Canvas>();
    const Camera* camera = canvas != nullptr ? canvas->GetCamera() : nullptr;
    const float screenW = camera != nullptr ? static_cast<float>(camera->TargetWidth()) / scale_ : 0.0f;
    const float screenH = camera != nullptr ? static_cast<float>(camera->TargetHeight()) / scale_ : 0.0f;
    const auto centred = [](float screen, int extent) {
        return static_cast<int>((screen - static_cast<float>(extent)) * 0.5f);
    };
    // A 1920 by 1080 target at scale 1.5 is 1280 by 720 dp. A 300 by 250 banner then starts at x =
    // (1280 - 300) / 2 = 490, and at the bottom at y = 720 - 250 = 470.
    x_ = centred(screenW, size_.width);
    switch (position) {
        case AdPosition::Top: y_ = 0; break;
        case AdPosition::Bottom: y_ = static_cast<int>(screenH) - size_.height; break;
        case AdPosition::Center: y_ = centred(screenH, size_.height); break;
    }
    card_->SetActive(false);
    Place();
}

HouseBanner::~HouseBanner() { Destroy(); }

// card_ may dangle once the canvas is destroyed, so the life token decides whether it can be used.
SceneObject* HouseBanner::Card() const { return cardAlive_.expired() ? nullptr : card_; }

void HouseBanner::Load() {
    // Makes the next Show keep content 0 instead of stepping past it.
    shownOnce_ = false;
    content_ = 0;
    ShowContent();
}

void HouseBanner::ShowContent() {
    SceneObject* card = Card();
    if (card == nullptr) return;
    const HouseCard::Content& c = HouseCard::Contents[content_];
    if (SceneObject* title = card->FindDescendant("AdBannerTitle")) title->GetComponent<UILocalize>()->SetKey(std::string(c.title));
    if (SceneObject* text = card->FindDescendant("AdBannerText")) text->GetComponent<UILocalize>()->SetKey(std::string(c.text));
}

void HouseBanner::Show() {
    SceneObject* card = Card();
    if (card == nullptr) return;
    // Shows after a Load give contents 0, 1, 2 and so on up to 5, then 0 again. Hide does not
    // count, so hiding and showing again moves on by one.
    if (shownOnce_) content_ = (content_ + 1) % HouseCard::Contents.size();
    shownOnce_ = true;
    ShowContent();
    Place();
    card->SetActive(true);
}

void HouseBanner::Hide() {
    if (SceneObject* card = Card()) card->SetActive(false);
}

void HouseBanner::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
    Place();
}

float HouseBanner::GetWidthInPixels() const { return Pixels(static_cast<float>(size_.width), scale_); }
float HouseBanner::GetHeightInPixels() const { return Pixels(static_cast<float>(size_.height), scale_); }

void HouseBanner::Place() {
    SceneObject* card = Card();
    if (card == nullptr || card->Parent() == nullptr) return;
    const Canvas* canvas = card->Parent()->GetComponent<Canvas>();
    if (canvas == nullptr) return;
    // Pixels from the screen's top-left corner, then the canvas's world.
    const Vec2 topLeftPx{Pixels(static_cast<float>(x_), scale_), Pixels(static_cast<float>(y_), scale_)};
    const Vec2 sizePx{GetWidthInPixels(), GetHeightInPixels()};
    // Both corners are converted, so the card covers the same pixels whatever the canvas's scale.
    // Screen y grows downwards and canvas y upwards, which is why the height is top minus bottom.
    const Vec2 topLeft = canvas->ScreenToCanvas(topLeftPx);
    const Vec2 bottomRight = canvas->ScreenToCanvas(topLeftPx + sizePx);
    RectLayout& rect = *card->GetComponent<RectLayout>();
    rect.SetPosition(topLeft - canvas->GetRect().Center());
    rect.SetSizeDelta({bottomRight.x - topLeft.x, topLeft.y - bottomRight.y});
    // The card is sized in pixels: its texts follow its height, so they keep
    // their size on the screen whatever the interface's scale.
    const float height = topLeft.y - bottomRight.y;
    // A card 2 canvas units high gets a title of 0.22 and a text of 0.16.
    for (auto [part, share] : {std::pair{"AdBannerTitle", TitleShare}, std::pair{"AdBannerText", TextShare}}) {
        SceneObject* o = card->FindDescendant(part);
        if (Label* label = o != nullptr ? o->GetComponent<Label>() : nullptr) label->SetFontSize(height * share);
    }
}

void HouseBanner::Destroy() {
    SceneObject* card = Card();
    if (card == nullptr) return;
    // Forgets the card before the scene destroys it, so a second call, such as the destructor's
    // after an explicit Destroy, finds nothing to do.
    cardAlive_.reset();
    card_ = nullptr;
    card->GetScene()->Destroy(*card);
}

}  // namespace qv
