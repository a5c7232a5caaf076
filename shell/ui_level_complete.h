#pragma once
// The window after a classic level is cleared. Set(target, ...) runs its
// sequence on real time with d = 0.5 s: the banner slot pops in (1.1 → 1
// over d), then after 1.25 d the level caption ("Level 1-3"), after 0.5 d
// the "Complete!" caption with the play time, the best time and, when the
// level was played at an assist speed, that speed; after d the easy star,
// after 0.5 d the hard star (each filled when the progress has that
// difficulty cleared), and after 2 d the next-level button. Each step plays
// the "ShowUp" cue.
//
// WaitForOnClickNextLevel() hands out the wait for the next-level press
// (an earlier one completes with false); the press closes the window and
// completes it with true; a close any other way completes it with false.
// The back key does nothing while the window is open. Closing hides the
// banner.
#include <memory>
#include <optional>

#include "engine/task/cancellation.h"
#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "mapdata/campaign/world.h"
#include "ui/nav/ui_window.h"

namespace qv {

class AD;
class Button;
class Label;
class Progress;
class SceneObject;
class UIADView;
class UILevelCompleteStar;

class UILevelComplete : public Cloneable<UILevelComplete, UIWindow> {
public:
    static constexpr float D = 0.5f;
    static constexpr float CaptionStartScale = 0.0f;
    static constexpr float AdStartScale = 1.1f;

    struct Parts {
        Label* level = nullptr;      // the level caption (levelTransform)
        Label* complete = nullptr;   // the "complete" caption (completeTransform)
        Label* playTime = nullptr;
        Label* bestTime = nullptr;
        Label* assist = nullptr;
        UILevelCompleteStar* easyStar = nullptr;
        UILevelCompleteStar* hardStar = nullptr;
        Button* nextLevel = nullptr;
        UIADView* ad = nullptr;
    };

    // What the window reports about the clear besides the level itself.
    struct Clear {
        // Seconds; none for a skipped level.
        std::optional<double> playTime;
        std::optional<double> bestTime;
        int speedPercent = 100;
    };

    UILevelComplete() = default;
    UILevelComplete(const UILevelComplete& other);
    ~UILevelComplete() override;

    void SetParts(const Parts& parts);
    void Bind(AD* ad, Progress* progress);

    void Set(const World::Target& target, const Clear& clear);
    void Set(const World::Target& target) { Set(target, Clear{}); }
    Task<bool> WaitForOnClickNextLevel();
    void OnClickNextLevel();

    const World::Target& Target() const { return target_; }
    // The sequence has shown the next-level button.
    bool SequenceDone() const { return sequenceDone_; }

    // mm:ss.cc (minutes without padding).
    static std::string FormatSeconds(double seconds);

    bool OnEscapeKeyDown() override { return true; }
    void OnHide() override;
    void OnDestroyed() override;

private:
    Task<> Sequence(CancellationToken token);
    void HideAll();
    void PopIn(SceneObject& object, float from, float duration);

    Parts parts_;
    AD* ad_ = nullptr;
    Progress* progress_ = nullptr;
    World::Target target_;
    Clear clear_;
    bool sequenceDone_ = false;
    std::unique_ptr<CompletionSource<bool>> utcs_;
    std::unique_ptr<CancellationSource> sequence_;
};

}  // namespace qv
