#pragma once
// The pause window of the game screen. While it is open the game's time
// scale is 0 (physics and scaled waits stand still; the window's own
// animations run on real time); closing gives play its running time scale
// back (the assist speed). Its banner slot shows while it is open.
//
// SetMode: the skip button shows in every mode but the store's, the colour
// switch only in the store's (popping in from an x scale of 1.1 over 0.25 s).
// SetActiveSkipButton: the skip button at full opacity when skipping is
// possible, dimmed to 0.3 when not.
//
// WaitForResult() hands out the pending wait for the player's choice: Home,
// Restart and the colour switch complete it and close the window; Skip
// first shows the rewarded video and completes only when the reward was
// earned. Resume and the back key only close the window: the wait then ends
// as cancelled. The back key is ignored while the video plays.
#include <memory>

#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "shell/ui_game_map_mode.h"
#include "ui/nav/ui_window.h"

namespace qv {

class AD;
class Button;
class IPlayView;
class SceneObject;
class UIADView;

class UIPause : public Cloneable<UIPause, UIWindow> {
public:
    enum class Result { Home = 0, Restart = 1, Skip = 2, RGBTrigger = 3 };
    static constexpr float EnabledOpacity = 1.0f;
    static constexpr float DisabledOpacity = 0.3f;
    static constexpr float RGBStartScaleX = 1.1f;
    static constexpr float RGBTweenSeconds = 0.25f;

    struct Parts {
        Button* resume = nullptr;
        Button* home = nullptr;
        Button* restart = nullptr;
        Button* skip = nullptr;
        Button* rgb = nullptr;
        UIADView* ad = nullptr;
    };

    UIPause() = default;
    UIPause(const UIPause& other);
    ~UIPause() override;

    void SetParts(const Parts& parts);
    // The rewarded video and the running time scale (either may be null).
    void Bind(AD* ad, IPlayView* play);

    UIPause& SetMode(UIGameMapMode mode);
    void SetActiveSkipButton(bool enable);
    float SkipOpacity() const { return skipOpacity_; }
    bool SkipShown() const;
    bool RGBShown() const;

    Task<Result> WaitForResult();
    bool HasPendingWait() const { return pending_ != nullptr; }

    void OnClickHome() { Choose(Result::Home); }
    void OnClickRestart() { Choose(Result::Restart); }
    void OnClickRGB() { Choose(Result::RGBTrigger); }
    void OnClickResume() { Hide(); }
    void OnClickSkip();

    bool OnEscapeKeyDown() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    void Choose(Result result);
    Task<> Skip(CancellationToken token);
    void SetTimeScale(double scale);
    bool VideoPlaying() const;

    Parts parts_;
    AD* ad_ = nullptr;
    IPlayView* play_ = nullptr;
    UIGameMapMode mode_ = UIGameMapMode::None;
    float skipOpacity_ = EnabledOpacity;
    std::unique_ptr<CompletionSource<Result>> pending_;
    CancellationSource life_;
};

}  // namespace qv
