/*
 * Builds the level list scene in code: a full-canvas root carrying UILevel, then the background,
 * the two heading labels, the list and the difficulty chooser. LevelTemplate makes one complete
 * cell, which UILevelList takes through SetTemplate; Chooser assembles its bar from two Choice
 * buttons. The parts are then handed to UILevel in one SetParts call, and the root is switched
 * off. The object tree holds everything made here, so the returned reference and the pointers
 * passed between components are good only while those objects live. The world's and the levels'
 * texts are left to the components.
 */
#include "shell/build_ui_level.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_level.h"
#include "shell/ui_level_button.h"
#include "shell/ui_level_difficult.h"
#include "shell/ui_level_list.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Vec2 NumberSize{5.0f, 0.3f};
// Measured from the top edge, so negative is down: the number starts 0.08 below the edge and the
// name 0.36 below it.
constexpr Vec2 NumberPosition{0.0f, -0.08f};
constexpr float NumberFont = 0.24f;
constexpr Vec2 NameSize{5.0f, 0.44f};
constexpr Vec2 NamePosition{0.0f, -0.36f};
constexpr float NameFont = 0.38f;
constexpr Vec2 ListSize{8.4f, 3.2f};
constexpr Vec2 ListPosition{0.0f, 0.02f};
constexpr Vec2 ButtonSize{1.0f, 0.92f};
constexpr float HighlightReach = 0.1f;
constexpr float LevelFont = 0.4f;
constexpr Color LevelColor{0.18f, 0.16f, 0.24f, 1.0f};
constexpr Vec2 LockSize{0.42f, 0.42f};
constexpr Color LockColor{0.35f, 0.36f, 0.45f, 1.0f};
constexpr Vec2 GradeSize{0.96f, 0.26f};
constexpr Vec2 GradePosition{0.0f, 0.09f};
constexpr float GradeFont = 0.19f;
// The grade colours are light: a dark bar under the grade carries them.
constexpr Vec2 ShadeSize{0.84f, 0.28f};
// The bar runs from 0.08 to 0.36 above the cell's lower edge, the grade's box from 0.09 to 0.35,
// so the bar shows 0.01 beyond it above and below.
constexpr Vec2 ShadePosition{0.0f, 0.08f};
constexpr Color ShadeColor{0.16f, 0.14f, 0.22f, 0.9f};
constexpr Vec2 ChooserSize{6.6f, 0.8f};
constexpr Vec2 ChooserTitleSize{3.0f, 0.6f};
constexpr Vec2 ChooserTitlePosition{0.25f, 0.0f};
constexpr float ChooserTitleFont = 0.26f;
constexpr Vec2 ChoiceSize{1.5f, 0.58f};
// Both are right edges measured from the chooser's right side. With buttons 1.5 wide, Hard covers
// -1.7 to -0.2 and Easy -3.25 to -1.75, a gap of 0.05. Easy thus begins 3.35 from the left of the
// 6.6 wide bar, just past the title, which ends at 3.25.
constexpr float EasyX = -1.75f;
constexpr float HardX = -0.2f;
constexpr float ChoiceFont = 0.28f;

// Makes the cell the list copies. The parts are named by UILevelButton's own constants and no
// pointers to them are handed over: in a copy, such pointers would still lead to the template's
// parts. A renamed part must therefore be renamed through the constant.
SceneObject& LevelTemplate(SceneObject& list, const SpriteAtlas* atlas) {
    SceneObject& cell = WidgetParts::Pinned(list, "LevelButton", Vec2{0.5f, 0.5f}, ButtonSize);
    WidgetParts::Sprite(cell, atlas, UILevelButton::Sprite, true);
    Button& button = cell.AddComponent<Button>();
    SelectableLook look;
    look.focused = Color::White();  // the focus ring shows the focus
    button.SetLook(look);

    SceneObject& frame = WidgetParts::Control(cell, std::string(UILevelButton::PartHighlight));
    // Negative insets push the frame outside the cell. It ignores hits so that this overhang can't
    // take a touch meant for a neighbouring cell.
    frame.GetComponent<RectLayout>()->SetStretch(-HighlightReach, -HighlightReach, -HighlightReach, -HighlightReach);
    frame.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(frame, atlas, "LevelHighlight", true);
    frame.SetActive(false);

    SceneObject& number = WidgetParts::Control(cell, std::string(UILevelButton::PartText));
    // The 0.22 inset keeps room for the grade at the bottom, which lifts the number's centre by
    // 0.11.
    number.GetComponent<RectLayout>()->SetStretch(0.0f, 0.22f, 0.0f, 0.0f);
    Label& numberText = number.AddComponent<Label>();
    numberText.SetFontSize(LevelFont);
    numberText.SetColor(LevelColor);

    SceneObject& lock = WidgetParts::Pinned(cell, std::string(UILevelButton::PartLockIcon), Vec2{0.5f, 0.5f}, LockSize);
    lock.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(lock, atlas, "IconLock").SetColor(LockColor);

    SceneObject& shade =
        WidgetParts::Pinned(cell, std::string(UILevelButton::PartGradeShade), Vec2{0.5f, 0.0f}, ShadeSize, ShadePosition);
    shade.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(shade, atlas, "White").SetColor(ShadeColor);

    SceneObject& grade =
        WidgetParts::Pinned(cell, std::string(UILevelButton::PartCompleteText), Vec2{0.5f, 0.0f}, GradeSize, GradePosition);
    grade.AddComponent<Label>().SetFontSize(GradeFont);

    FocusFrame::Add(cell, atlas);
    cell.AddComponent<UILevelButton>();
    return cell;
}

// Makes one difficulty button. The name serves three times: as the object's name, as the
// localization key and, with "Text" added, as the caption's name, so "Easy" gives "EasyText". The
// atlas needs a "Pressed" twin for the sprite passed in.
Button& Choice(SceneObject& chooser, const char* name, const SpriteAtlas* atlas, const char* sprite, float x) {
    SceneObject& o = WidgetParts::Pinned(chooser, name, Vec2{1.0f, 0.5f}, ChoiceSize, Vec2{x, 0.0f});
    WidgetParts::Sprite(o, atlas, sprite, true);
    Button& button = o.AddComponent<Button>();
    button.SetPlaysCue(false);  // the level scene plays it
    SelectableLook look;
    look.pressedSprite = std::string(sprite) + "Pressed";
    look.focused = Color::White();
    button.SetLook(look);
    FocusFrame::Add(o, atlas);
    SceneObject& caption = WidgetParts::Control(o, std::string(name) + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.05f, 0.05f, 0.05f, 0.0f);
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", name, ChoiceFont);
    return button;
}

// Makes the difficulty bar at the bottom edge. Its starting height is UILevelDifficult's constant,
// so the layout and the component can't disagree about it.
UILevelDifficult& Chooser(SceneObject& root, const SpriteAtlas* atlas) {
    SceneObject& chooser = WidgetParts::Pinned(root, "LevelDifficult", Vec2{0.5f, 0.0f}, ChooserSize,
                                               Vec2{0.0f, UILevelDifficult::HiddenY});
    WidgetParts::Sprite(chooser, atlas, "PanelDark", true);
    SceneObject& title = WidgetParts::Pinned(chooser, "LevelDifficultTitle", Vec2{0.0f, 0.5f}, ChooserTitleSize,
                                             ChooserTitlePosition);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "ChooseDifficulty", ChooserTitleFont)
        .SetAlign(TextAlign::Left);
    Choice(chooser, "Easy", atlas, "ButtonGreen", EasyX);
    Choice(chooser, "Hard", atlas, "ButtonRed", HardX);
    return chooser.AddComponent<UILevelDifficult>();
}

}  // namespace

UILevel& BuildUILevel(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& root = WidgetParts::Control(parent, "Level");
    root.GetComponent<RectLayout>()->SetStretch();
    UILevel& scene = root.AddComponent<UILevel>();

    SceneObject& back = WidgetParts::Control(root, "LevelBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    back.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(back, atlas, "Background");

    SceneObject& number = WidgetParts::Pinned(root, "LevelWorldNumber", Vec2{0.5f, 1.0f}, NumberSize, NumberPosition);
    Label& numberText = number.AddComponent<Label>();
    numberText.SetFontSize(NumberFont);
    SceneObject& name = WidgetParts::Pinned(root, "LevelWorldName", Vec2{0.5f, 1.0f}, NameSize, NamePosition);
    Label& nameText = name.AddComponent<Label>();
    nameText.SetFontSize(NameFont);
    nameText.SetColor(TitleColor);

    SceneObject& listObject = WidgetParts::Pinned(root, "LevelList", Vec2{0.5f, 0.5f}, ListSize, ListPosition);
    UILevelList& list = listObject.AddComponent<UILevelList>();
    // The template is finished before the list receives it, and it is a child of that same list.
    list.SetTemplate(LevelTemplate(listObject, atlas));

    UILevelDifficult& chooser = Chooser(root, atlas);
    // The parts go by position and the first two are both labels: swapping name and number would
    // still compile and show each in the other's place.
    scene.SetParts({&nameText, &numberText, &chooser, &list});
    root.SetActive(false);
    return scene;
}

}  // namespace qv
