#pragma once
// One level of the level list. Set(world, level) shows the level's state:
//   number    the level number, shown while the level is unlocked
//   lock      the lock icon, shown while it is locked (the background takes
//             the locked sprite too)
//   grade     shown while the level is complete: "Perfect" in PerfectColor
//             (easy and hard cleared), else "Hard" in HardColor, else "Easy"
//             in EasyColor, else "Skip" in SkipColor; a level with none of
//             these keeps its previous grade text, which stays hidden
// A tap on a locked level does nothing (no sound); on an unlocked one it
// hands the button to the nearest IUILevelButtonHandler above it (the level
// scene), which plays the sound.
//
// Its parts are found by name below the button (copies find their own).
#include <cstdint>
#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class Image;
class Label;
class UILevelButton;

class IUILevelButtonHandler {
public:
    virtual ~IUILevelButtonHandler() = default;
    virtual void OnClickLevel(UILevelButton& button, int32_t level) = 0;
};

class UILevelButton : public Cloneable<UILevelButton> {
public:
    static constexpr std::string_view PartText = "LevelNumber";
    static constexpr std::string_view PartLockIcon = "LevelLock";
    static constexpr std::string_view PartCompleteText = "LevelGrade";
    static constexpr std::string_view PartHighlight = "LevelHighlight";
    // A backing shown and hidden with the grade (may be absent).
    static constexpr std::string_view PartGradeShade = "LevelGradeShade";
    static constexpr std::string_view Sprite = "LevelButton";
    static constexpr std::string_view LockedSprite = "LevelButtonLocked";

    struct Colors {
        Color skip{1.0f, 1.0f, 1.0f, 1.0f};
        Color easy{1.0f, 1.0f, 0.0f, 1.0f};
        Color hard{1.0f, 200.0f / 255.0f, 0.0f, 1.0f};
        Color perfect{1.0f, 150.0f / 255.0f, 0.0f, 1.0f};
    };

    UILevelButton() = default;
    UILevelButton(const UILevelButton& other)
        : Cloneable(other), colors_(other.colors_), world_(other.world_), level_(other.level_) {}

    const Colors& GradeColors() const { return colors_; }
    void SetGradeColors(const Colors& colors) { colors_ = colors; }

    void Set(int32_t world, int32_t level);
    int32_t World() const { return world_; }
    int32_t Level() const { return level_; }
    bool IsUnlocked() const { return unlocked_; }

    Label* Text() const { return text_; }
    Image* LockIcon() const { return lockIcon_; }
    Label* CompleteText() const { return completeText_; }
    // The frame shown while the level is highlighted (may be absent).
    SceneObject* HighlightFrame() const;

    // What a tap does.
    void OnClick();

    void OnCreated() override;

private:
    Colors colors_;
    Label* text_ = nullptr;
    Image* lockIcon_ = nullptr;
    Label* completeText_ = nullptr;
    SceneObject* gradeShade_ = nullptr;
    int32_t world_ = 0;
    int32_t level_ = 0;
    bool unlocked_ = false;
};

}  // namespace qv
