#pragma once
// One difficulty's star on the level-complete window: an outline that pops
// in, and when the difficulty has been cleared a fill that turns and settles
// into it with the star cue and the level-complete effect. Its caption
// ("Easy", "Hard") is grey while empty and amber once filled.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace qv {

class Cameras;
class Image;
class Label;

class UILevelCompleteStar : public Cloneable<UILevelCompleteStar> {
public:
    static constexpr Color ColorEmpty{0.7254902f, 0.7254902f, 0.7254902f, 1.0f};
    static constexpr Color ColorFill{0.65882355f, 0.41568628f, 0.12941177f, 1.0f};
    static constexpr float FillStartScale = 1.2f;
    static constexpr float FillStartDegrees = 30.0f;

    UILevelCompleteStar() = default;
    UILevelCompleteStar(const UILevelCompleteStar&) = default;

    void SetParts(Image* fillImage, Label* text);
    // Where the field shows the interface's points (the effect plays in the
    // field); null: the interface point is used as it is.
    void SetCameras(const Cameras* cameras) { cameras_ = cameras; }

    // Pops the star in over `duration` seconds of real time and, when
    // `isFill`, fills it; ends after the fill has started.
    Task<> Show(float duration, bool isFill, CancellationToken token = {});
    void Hide();

    bool IsFilled() const { return filled_; }
    Label* Text() const { return text_; }
    Image* FillImage() const { return fillImage_; }

private:
    Image* fillImage_ = nullptr;
    Label* text_ = nullptr;
    const Cameras* cameras_ = nullptr;
    bool filled_ = false;
};

}  // namespace qv
