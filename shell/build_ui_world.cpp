/*
 * Builds the world list screen: a backdrop, a title and a masked list that scrolls vertically.
 * WorldCell lays out one template cell inside the scroll content, and BuildUIWorld gives that cell
 * to the UIScroller, makes the UIWorldList its delegate and hands the list to the UIWorld scene.
 * Most parts of the cell take their names from UIWorldButton's constants, so the layout and that
 * class share one spelling. The content and its cell must exist before the scroller is given its
 * template.
 */
#include "shell/build_ui_world.h"

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_world.h"
#include "shell/ui_world_button.h"
#include "shell/ui_world_list.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Vec2 TitleSize{5.0f, 0.6f};
constexpr Vec2 TitlePosition{0.0f, -0.1f};
constexpr float TitleFont = 0.42f;
// Two cells high, its bottom just above the screen's edge.
constexpr Vec2 ViewSize{UIWorldList::CellSize.x, 2.0f * UIWorldList::CellSize.y};
constexpr Vec2 ViewPosition{0.0f, 0.05f};
// Applied on all four sides, so the cards of two neighbouring cells stand 0.1 apart.
constexpr float CardInset = 0.05f;
// In a cell 2.0 high the picture hangs from the top and reaches from 1.9 down to 0.4. The shade,
// 0.42 to 0.84 above the bottom, therefore lies on the picture's lower end, while the name, 0.1 to
// 0.44, sits below it.
constexpr Vec2 PictureSize{2.0f, 1.5f};
constexpr Vec2 PicturePosition{0.0f, -0.1f};
constexpr Vec2 BadgeSize{0.46f, 0.46f};
constexpr Vec2 BadgePosition{0.1f, -0.06f};
constexpr float NumberFont = 0.28f;
constexpr Vec2 ShadeSize{1.94f, 0.42f};
constexpr Vec2 ShadePosition{0.0f, 0.42f};
constexpr Color ShadeColor{0.1f, 0.09f, 0.16f, 0.6f};
constexpr Vec2 NameSize{1.9f, 0.34f};
constexpr Vec2 NamePosition{0.0f, 0.1f};
constexpr float NameFont = 0.24f;
constexpr Color NameColor{0.15f, 0.12f, 0.1f, 1.0f};
// The grade and the stars share the band from 0.46 to 0.80, inside the shade's 0.42 to 0.84; move
// them together with the shade.
constexpr Vec2 GradeSize{1.1f, 0.34f};
constexpr Vec2 GradePosition{0.0f, 0.46f};
constexpr float GradeFont = 0.26f;
constexpr Color GradeColor{1.0f, 0.9f, 0.3f, 1.0f};
constexpr Vec2 StarSize{0.34f, 0.34f};
// A star 0.34 wide centred at 0.72 covers 0.55 to 0.89: it starts where the grade's half width of
// 0.55 ends and stays within the shade's half width of 0.97.
constexpr float StarX = 0.72f;
constexpr float StarY = 0.46f;

// Builds the template cell from back to front: card, picture, number badge, name, shade, then the
// grade and stars that stand on the shade. The parts are siblings under the cell, except the
// number, which belongs to its badge.
SceneObject& WorldCell(SceneObject& content, const SpriteAtlas* atlas) {
    SceneObject& cell = WidgetParts::Control(content, "WorldCell");
    cell.GetComponent<RectLayout>()->SetPinned(Vec2{0.0f, 1.0f}, UIWorldList::CellSize);

    SceneObject& card = WidgetParts::Control(cell, std::string(UIWorldButton::PartButtonImage));
    card.GetComponent<RectLayout>()->SetStretch(CardInset, CardInset, CardInset, CardInset);
    // The template carries the art of world 1, here and in the picture below.
    WidgetParts::Sprite(card, atlas, UIWorldButton::BackgroundSprite(1), true);
    // The card takes the taps and shows the focus.
    Button& button = card.AddComponent<Button>();
    SelectableLook look;
    look.focused = Color::White();  // the focus ring shows the focus
    button.SetLook(look);
    FocusFrame::Add(card, atlas);

    SceneObject& picture = WidgetParts::Pinned(cell, std::string(UIWorldButton::PartImage), Vec2{0.5f, 1.0f}, PictureSize,
                                               PicturePosition);
    // The picture covers much of the card, so it has to let taps through to the card's button. The
    // badge, the shade and the stars do the same.
    picture.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(picture, atlas, "World1");

    SceneObject& badge = WidgetParts::Pinned(cell, "WorldNumberBadge", Vec2{0.0f, 1.0f}, BadgeSize, BadgePosition);
    badge.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(badge, atlas, "ButtonCircleOrange");
    SceneObject& number = WidgetParts::Control(badge, std::string(UIWorldButton::PartNumber));
    // The inset on one side only moves the middle of the number's area 0.02 away from the middle
    // of the badge.
    number.GetComponent<RectLayout>()->SetStretch(0.0f, 0.04f, 0.0f, 0.0f);
    number.AddComponent<Label>().SetFontSize(NumberFont);

    SceneObject& name = WidgetParts::Pinned(cell, std::string(UIWorldButton::PartText), Vec2{0.5f, 0.0f}, NameSize, NamePosition);
    Label& nameText = name.AddComponent<Label>();
    nameText.SetFontSize(NameFont);
    nameText.SetColor(NameColor);

    SceneObject& shade = WidgetParts::Pinned(cell, std::string(UIWorldButton::PartGradeShade), Vec2{0.5f, 0.0f}, ShadeSize,
                                             ShadePosition);
    shade.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    // The colour tints the white sprite, and its alpha of 0.6 lets the picture show through behind
    // the grade.
    WidgetParts::Sprite(shade, atlas, "White").SetColor(ShadeColor);

    SceneObject& grade = WidgetParts::Pinned(cell, std::string(UIWorldButton::PartClearGrade), Vec2{0.5f, 0.0f}, GradeSize,
                                             GradePosition);
    Label& gradeText = grade.AddComponent<Label>();
    gradeText.SetFontSize(GradeFont);
    gradeText.SetColor(GradeColor);

    // Easy goes left of the grade and hard goes right; both begin with the empty star.
    for (auto [part, x] : {std::pair{UIWorldButton::PartEasyStar, -StarX}, std::pair{UIWorldButton::PartHardStar, StarX}}) {
        SceneObject& star = WidgetParts::Pinned(cell, std::string(part), Vec2{0.5f, 0.0f}, StarSize, Vec2{x, StarY});
        star.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
        WidgetParts::Sprite(star, atlas, "WorldStarEmpty");
    }
    // Added once all the named parts are in place under the cell.
    cell.AddComponent<UIWorldButton>();
    return cell;
}

}  // namespace

UIWorld& BuildUIWorld(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& root = WidgetParts::Control(parent, "World");
    root.GetComponent<RectLayout>()->SetStretch();
    UIWorld& scene = root.AddComponent<UIWorld>();

    SceneObject& back = WidgetParts::Control(root, "WorldBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    back.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(back, atlas, "Background");

    SceneObject& title = WidgetParts::Pinned(root, "WorldTitle", Vec2{0.5f, 1.0f}, TitleSize, TitlePosition);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "Worlds", TitleFont).SetColor(TitleColor);

    SceneObject& view = WidgetParts::Pinned(root, "WorldList", Vec2{0.5f, 0.0f}, ViewSize, ViewPosition);
    // Alpha 0 keeps this image unseen, while the view still has a graphic over its whole
    // rectangle.
    view.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    view.AddComponent<Mask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    SceneObject& content = WidgetParts::Control(view, "Content");
    RectLayout& contentRect = *content.GetComponent<RectLayout>();
    // Anchor and pivot are both the top left corner, so when the content gets taller it extends
    // downward and its first row stays at the top. It starts at exactly the view's size, which
    // leaves nothing to scroll.
    contentRect.SetAnchor(Vec2{0.0f, 1.0f});
    contentRect.SetPivot(Vec2{0.0f, 1.0f});
    contentRect.SetSizeDelta(ViewSize);
    SceneObject& cell = WorldCell(content, atlas);

    UIScroller& scroller = view.AddComponent<UIScroller>();
    scroller.SetTemplate(&cell);
    UIWorldList& list = view.AddComponent<UIWorldList>();
    // The scroller and its delegate sit on the same object as the scroll view, so the three share
    // one lifetime.
    scroller.SetDelegate(&list);
    scene.SetList(&list);
    root.SetActive(false);
    return scene;
}

}  // namespace qv
