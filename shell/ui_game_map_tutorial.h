#pragma once
// The steering hint of the first world: two images over the field's left
// and right halves (hold here to roll this way) with a line of text. It
// shows in world 1 only and fades as the player goes on: opacity
// 1 − 0.15 × level (0.85 in level 1, gone from level 7 on). It never
// catches the pointer, so a touch on it steers the ball.
#include <cstdint>

#include "engine/scene/component.h"

namespace qv {

class Image;
class Label;

class UIGameMapTutorial : public Cloneable<UIGameMapTutorial> {
public:
    static constexpr float FadePerLevel = 0.15f;

    UIGameMapTutorial() = default;
    UIGameMapTutorial(const UIGameMapTutorial&) = default;

    void SetParts(Image* left, Image* right, Label* text);

    // Shows the hint for the classic level (hidden outside world 1).
    void Set(int32_t world, int32_t level);
    void Hide();
    bool IsShown() const;
    float Opacity() const { return opacity_; }
    static float OpacityOf(int32_t level);

private:
    void Apply();

    Image* left_ = nullptr;
    Image* right_ = nullptr;
    Label* text_ = nullptr;
    float opacity_ = 1.0f;
};

}  // namespace qv
