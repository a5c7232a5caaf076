#pragma once
// The difficulty chooser of the level list: a panel with an easy and a hard
// control (any buttons below it). Show() stops its running animation,
// switches it on, puts its vertical position at HiddenY and eases it to
// ShownY over 0.3 s (overshooting ease-out, real time); Hide() puts it at
// HiddenY and switches it off. A tap on one of its controls compares the
// lower-cased name of the control's object with "hard": equal is difficulty
// 2, anything else 1, handed to the nearest IUILevelDifficultHandler above
// the chooser (the level scene).
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"

namespace qv {

class Button;

class IUILevelDifficultHandler {
public:
    virtual ~IUILevelDifficultHandler() = default;
    virtual void OnClickDifficult(int32_t difficult) = 0;
};

class UILevelDifficult : public Cloneable<UILevelDifficult> {
public:
    static constexpr float HiddenY = -1.0f;
    static constexpr float ShownY = 0.0f;
    static constexpr float ShowSeconds = 0.3f;

    // 2 for a control named "hard" in any case, else 1.
    static int32_t DifficultOf(std::string_view controlName);

    UILevelDifficult() = default;
    UILevelDifficult(const UILevelDifficult& other) : Cloneable(other) {}

    void Show();
    void Hide();
    // What a tap on `control` does.
    void OnClickControl(const SceneObject& control);

    // Binds the taps of every button below the chooser.
    void OnCreated() override;

private:
    void SetY(float y);
};

}  // namespace qv
