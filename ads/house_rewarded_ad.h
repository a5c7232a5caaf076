#pragma once
// The desktop build's rewarded "video": a full-screen card on the interface
// canvas with a countdown in real time (it runs on while the game is paused)
// and a button. The button skips the card while the countdown runs and
// closes it afterwards; the reward is earned only when the countdown has run
// to its end. Like a network video it plays once. A card that disappears
// with its canvas before the end fails (within a second), so no wait on it
// is left hanging.
//
// The card is the control "AdVideo" under the canvas root, above everything
// (its dimmer stops the pointer and holds the keyboard's focus). Its parts:
// "AdVideoTitle", "AdVideoText" (a tip), "AdVideoCountdown" and the button
// "AdVideoClose" (caption "AdVideoCloseText").
#include <functional>
#include <memory>

#include "ads/ad_provider.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace qv {

class SceneObject;
class SpriteAtlas;

class HouseRewardedAd final : public IRewardedAd {
public:
    static constexpr int SortOrder = 31000;

    HouseRewardedAd(SceneObject& canvasRoot, int seconds, const SpriteAtlas* atlas, int tip);
    ~HouseRewardedAd() override;
    HouseRewardedAd(const HouseRewardedAd&) = delete;
    HouseRewardedAd& operator=(const HouseRewardedAd&) = delete;

    bool CanShowAd() const override;
    // Fails to show (OnAdFullScreenContentFailed) when the canvas is gone or
    // no task scheduler runs the countdown.
    void Show(std::function<void()> onReward) override;
    void Destroy() override;

    // The card while it is on screen (null otherwise).
    SceneObject* Card() const;
    // The whole seconds the countdown still shows; 0 once it has run out.
    int SecondsLeft() const { return secondsLeft_; }

private:
    Task<> Countdown(CancellationToken token);
    void ShowSecondsLeft();
    void Finish();
    // The button: skip or close; either ends the content.
    void Close();
    void RemoveCard();

    SceneObject* root_;
    std::weak_ptr<const void> rootAlive_;
    SceneObject* card_ = nullptr;
    std::weak_ptr<const void> cardAlive_;
    const SpriteAtlas* atlas_;
    int seconds_;
    int secondsLeft_;
    int tip_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::function<void()> onReward_;
    CancellationSource countdownCancel_;
    Task<> countdown_;
};

}  // namespace qv
