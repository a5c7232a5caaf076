#pragma once
// The level list: 21 copies of a template button in three rows of seven,
// level 1 at the top left. Copy i (from 0) is level i + 1, placed (its
// RectLayout position in the list's rectangle) at
// (Pivot.x + Cell.x × (i mod 7), Pivot.y − Cell.y × (i div 7)); the template
// is hidden.
//
// Highlight(level) removes any previous highlight, then the button's scale
// jumps to 1.1 and eases back to 1 over 0.4 s (overshooting ease-out) and its
// number's opacity runs from 1 to 0 and back over 0.4 s each way, endlessly
// (real time: the list shows while the game is paused too). KillHighlight
// stops them, puts opacity and scale back to 1 and forgets the button.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class SceneObject;
class UILevelButton;

class UILevelList : public Cloneable<UILevelList> {
public:
    static constexpr int LevelCount = 21;
    static constexpr int Columns = 7;
    static constexpr Vec2 Cell{1.2f, 1.06f};
    static constexpr Vec2 Pivot{-3.0f * Cell.x, Cell.y};
    static constexpr float HighlightScale = 1.1f;
    static constexpr float HighlightSeconds = 0.4f;

    // Where level `level`'s button sits.
    static Vec2 PositionOf(int32_t level);

    UILevelList() = default;
    UILevelList(const UILevelList& other) : Cloneable(other) {}

    // Makes the 21 buttons from `cell` (once) and hides it.
    void SetTemplate(SceneObject& cell);
    SceneObject* Template() const;
    const std::vector<UILevelButton*>& Buttons() const { return buttons_; }
    // Level `level`'s button (null outside 1..21 or before the copies).
    UILevelButton* Button(int32_t level) const;

    void SetWorld(int32_t world);
    void Highlight(int32_t level);
    void KillHighlight();
    UILevelButton* HighlightingButton() const { return highlightingButton_; }


private:
    std::vector<UILevelButton*> buttons_;
    SceneObject* template_ = nullptr;
    std::weak_ptr<const void> templateAlive_;
    UILevelButton* highlightingButton_ = nullptr;
};

}  // namespace qv
