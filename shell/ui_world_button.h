#pragma once
// One cell of the world list: a world's button. UpdateUI shows world
// WorldNumber():
//   background  "WorldButton" + "Brown" (world 1), "Green" (2), "Blue" (3),
//               "Gray" (any other)
//   picture     "World" + the number at its sprite's natural size; fully
//               transparent when the interface atlas has no such sprite
//   texts       the world's name and its number
//   grade       only when all 21 levels are complete: "Perfect" (all
//               perfect), else "Hard" (all cleared on hard), else "Easy"
//               (all cleared on easy), else "Mixed"; with it the two stars,
//               each "WorldStarFill" when every level is cleared on its
//               difficulty, else "WorldStarEmpty". Not all complete: the
//               grade and both stars are hidden.
// A tap (its Button: on the cell, else the first below it) plays the button
// sound and hands the world to the nearest IUIWorldButtonHandler above the
// cell (the world scene).
//
// Its parts are found by name below the cell (so every copy of the template
// finds its own): see the Part* names.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/toolkit/ui_scroller_item.h"

namespace qv {

class Image;
class Label;
class Progress;
class SceneObject;
class SpriteAtlas;

class IUIWorldButtonHandler {
public:
    virtual ~IUIWorldButtonHandler() = default;
    virtual void OnClickWorld(int32_t world) = 0;
};

// A world's grade over its levels, as the button shows it.
struct WorldGrade {
    bool allComplete = false;
    bool allPerfect = false;
    bool allHard = false;
    bool allEasy = false;

    static WorldGrade Of(const Progress& progress, int32_t world);
    // "Perfect", "Hard", "Easy", "Mixed"; empty while not all are complete.
    std::string_view Text() const;
};

class UIWorldButton : public Cloneable<UIWorldButton, UIScrollerItem> {
public:
    static constexpr std::string_view PartButtonImage = "WorldButtonImage";
    static constexpr std::string_view PartImage = "WorldPicture";
    static constexpr std::string_view PartText = "WorldName";
    static constexpr std::string_view PartNumber = "WorldNumber";
    static constexpr std::string_view PartClearGrade = "WorldGrade";
    static constexpr std::string_view PartEasyStar = "WorldEasyStar";
    static constexpr std::string_view PartHardStar = "WorldHardStar";
    // A backing shown and hidden with the grade (may be absent).
    static constexpr std::string_view PartGradeShade = "WorldGradeShade";

    // "WorldButton" + the colour of world `world`.
    static std::string BackgroundSprite(int32_t world);

    UIWorldButton() = default;
    UIWorldButton(const UIWorldButton& other) : Cloneable(other), worldNumber_(other.worldNumber_) {}

    int32_t WorldNumber() const { return worldNumber_; }
    void SetWorldNumber(int32_t world) { worldNumber_ = world; }

    Image* ButtonImage() const { return buttonImage_; }
    Image* Picture() const { return image_; }
    Label* Text() const { return text_; }
    Label* Number() const { return number_; }
    Label* ClearGradeText() const { return clearGradeText_; }
    Image* EasyStar() const { return easyStar_; }
    Image* HardStar() const { return hardStar_; }

    void UpdateUI() override;
    // What a tap does (the button sound, then the handler).
    void OnClick();

    void OnCreated() override;

private:
    void Bind();

    Image* buttonImage_ = nullptr;
    Image* image_ = nullptr;
    Label* text_ = nullptr;
    Label* number_ = nullptr;
    Label* clearGradeText_ = nullptr;
    Image* easyStar_ = nullptr;
    Image* hardStar_ = nullptr;
    SceneObject* gradeShade_ = nullptr;
    int32_t worldNumber_ = 1;
};

}  // namespace qv
