#include "ads/house_rewarded_ad.h"

#include <string>
#include <utility>

#include "ads/house_card.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/task/scheduler.h"
#include "engine/task/waits.h"
#include "ui/localize/string_build.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

HouseRewardedAd::HouseRewardedAd(SceneObject& canvasRoot, int seconds, const SpriteAtlas* atlas, int tip)
    : root_(&canvasRoot),
      rootAlive_(canvasRoot.LifeToken()),
      atlas_(atlas),
      seconds_(seconds),
      secondsLeft_(seconds),
      tip_(tip) {}

HouseRewardedAd::~HouseRewardedAd() { Destroy(); }

// shown_ is never reset, so a second showing needs a new ad.
bool HouseRewardedAd::CanShowAd() const { return !shown_ && !destroyed_ && !rootAlive_.expired(); }

SceneObject* HouseRewardedAd::Card() const { return cardAlive_.expired() ? nullptr : card_; }

// Failures are raised before this returns, so listeners must be attached and their state set
// before the call. onReward is then not run.
void HouseRewardedAd::Show(std::function<void()> onReward) {
    if (!CanShowAd()) {
        OnAdFullScreenContentFailed.Raise(shown_ ? "The video was shown already" : "The interface is gone");
        return;
    }
    // Checked before shown_ is set, so an ad refused for this reason can still be shown later.
    if (TaskScheduler::Current() == nullptr) {
        OnAdFullScreenContentFailed.Raise("No task scheduler runs the countdown");
        return;
    }
    shown_ = true;
    onReward_ = std::move(onReward);

    card_ = &HouseCard::Control(*root_, "AdVideo");
    cardAlive_ = card_->LifeToken();
    RectLayout& rect = *card_->GetComponent<RectLayout>();
    rect.SetStretch();
    rect.SetSortOrder(SortOrder);

    SceneObject& dimmer = HouseCard::Span(*card_, "AdVideoDimmer", {0.0f, 0.0f}, {1.0f, 1.0f});
    dimmer.GetComponent<RectLayout>()->SetHit(HitMode::Block);
    Image& dim = dimmer.AddComponent<Image>(Color{0.0f, 0.0f, 0.0f, 0.85f});
    if (atlas_ != nullptr) {
        dim.SetAtlas(atlas_);  // a plain image draws the atlas's white sprite
        dim.SetSpriteName("Dimmer");
    }

    SceneObject& panel = HouseCard::Span(*card_, "AdVideoPanel", {0.15f, 0.12f}, {0.85f, 0.88f});
    HouseCard::Frame(panel, atlas_, Color{0.16f, 0.2f, 0.3f, 1.0f});
    HouseCard::Text(panel, "AdVideoTitle", "VideoTitle", 0.3f, {0.06f, 0.72f}, {0.94f, 0.94f});
    // Wraps round the contents: with six of them, tip 6 shows entry 0 again. Only the entry's text
    // is used, since the title is fixed.
    const HouseCard::Content& tip = HouseCard::Contents[static_cast<size_t>(tip_) % HouseCard::Contents.size()];
    HouseCard::Text(panel, "AdVideoText", tip.text, 0.24f, {0.06f, 0.42f}, {0.94f, 0.7f});
    SceneObject& countdown = HouseCard::Span(panel, "AdVideoCountdown", {0.06f, 0.26f}, {0.94f, 0.4f});
    countdown.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    countdown.AddComponent<Label>().SetFontSize(0.22f);

    SceneObject& close = HouseCard::Span(panel, "AdVideoClose", {0.35f, 0.05f}, {0.65f, 0.22f});
    // A rounded blue button as in the menus (a plain blue one without the atlas).
    Image& closeImage = close.AddComponent<Image>(atlas_ != nullptr ? Color::White() : Color{0.2f, 0.4f, 0.8f, 1.0f});
    Button& button = close.AddComponent<Button>();
    if (atlas_ != nullptr) {
        closeImage.SetAtlas(atlas_);
        closeImage.SetSpriteName("ButtonBlue");
        closeImage.SetType(ImageType::Sliced);
        SelectableLook look;
        look.pressedSprite = "ButtonBluePressed";
        look.focused = Color{1.0f, 0.85f, 0.45f, 1.0f};  // the keyboard's focus, warm
        button.SetLook(look);
    }
    HouseCard::Text(close, "AdVideoCloseText", "Skip", 0.22f, {0.0f, 0.0f}, {1.0f, 1.0f});
    button.OnClick.Add([this] { Close(); });

    secondsLeft_ = seconds_;
    // Fills the label at once; the countdown first writes to it after a full second.
    ShowSecondsLeft();
    countdown_ = Countdown(countdownCancel_.Token());
}

// From 5 seconds the label goes 5, 4, 3, 2, 1 and then the reward text, with Finish after the
// fifth delay. The card is looked up again after each delay because the canvas may have gone
// meanwhile.
Task<> HouseRewardedAd::Countdown(CancellationToken token) {
    while (secondsLeft_ > 0) {
        co_await Tasks::Delay(1000.0, DelayKind::Real, token);
        if (Card() == nullptr) {
            // The interface went away under the card: nobody watched it.
            OnAdFullScreenContentFailed.Raise("The interface is gone");
            co_return;
        }
        --secondsLeft_;
        ShowSecondsLeft();
    }
    Finish();
}

void HouseRewardedAd::ShowSecondsLeft() {
    SceneObject* card = Card();
    if (card == nullptr) return;
    if (SceneObject* countdown = card->FindDescendant("AdVideoCountdown")) {
        const std::string text = secondsLeft_ > 0
                                     ? StringBuild::Format(UILocalize::ToLocalize("House/VideoCountdown"), secondsLeft_)
                                     : UILocalize::ToLocalize("House/RewardEarned");
        countdown->GetComponent<Label>()->SetText(text);
    }
}

// Changes the caption from "Skip" to "Close" and grants the reward while the card is still up. AD
// therefore has the reward recorded before the closed event ends its wait.
void HouseRewardedAd::Finish() {
    if (SceneObject* card = Card()) {
        if (SceneObject* caption = card->FindDescendant("AdVideoCloseText")) {
            caption->GetComponent<UILocalize>()->SetKey("Close");
        }
    }
    if (onReward_) onReward_();
}

void HouseRewardedAd::Close() {
    // Cancelled before the card goes: a countdown still running would otherwise find no card and
    // raise the failed event as well. After the countdown has ended this changes nothing.
    countdownCancel_.Cancel();
    RemoveCard();
    // Raised last, when the card is already gone. AD only clears a flag here and replaces the ad
    // later from its own task, not from inside this call.
    OnAdFullScreenContentClosed.Raise();
}

// Clears the members first and destroys through the local pointer, so Card() gives null from here
// on. Does nothing more when the canvas took the card along.
void HouseRewardedAd::RemoveCard() {
    SceneObject* card = Card();
    cardAlive_.reset();
    card_ = nullptr;
    if (card != nullptr) card->GetScene()->Destroy(*card);
}

// Runs once, whether called by the owner or the destructor. As no event tells the listeners,
// AD::TryDestroyAd clears its wait flag itself.
void HouseRewardedAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    countdownCancel_.Cancel();
    RemoveCard();
    // Lets go of whatever the callback captured, and the reward can no longer be granted.
    onReward_ = nullptr;
}

}  // namespace qv
