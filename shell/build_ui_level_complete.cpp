/*
 * Builds the level-complete window: a full-canvas holder with the result panel on one side of the
 * centre and the banner slot on the other. Line and Star make the panel's repeated rows, and the
 * references they return are collected for UILevelComplete. That component gets its parts first
 * and its services after, and the window is then switched off as a whole. Fixed captions are
 * localized here, while the level, time and assist lines are plain labels left without text for
 * the component.
 */
#include "shell/build_ui_level_complete.h"

#include <string>

#include "ads/ui_ad_view.h"
#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_level_complete.h"
#include "shell/ui_level_complete_star.h"
#include "ui/localize/localize.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 PanelSize{3.6f, 4.2f};
// Kept on both sides of the centre line, so the panel and the banner slot stand 0.2 apart.
constexpr float PanelGap = 0.1f;
constexpr float LineWidth = 3.2f;
constexpr float LevelY = -0.4f;  // row centres from the panel's top
constexpr float LevelFont = 0.36f;
constexpr float CompleteY = -0.92f;
constexpr float CompleteFont = 0.42f;
// The three detail rows are 0.34 apart and each is 0.24 × 1.4 = 0.336 high, so they just clear
// each other. A larger DetailFont needs a larger step.
constexpr float PlayTimeY = -1.42f;
constexpr float BestTimeY = -1.76f;
constexpr float AssistY = -2.1f;
constexpr float DetailFont = 0.24f;
// The star covers 2.15 to 2.95 below the panel's top and its caption, centred at 3.1, ends near
// 3.25. The Next button's top is at 4.2 - 0.15 - 0.7 = 3.35, so little room is left between them.
constexpr float StarY = -2.55f;
constexpr float StarX = 0.75f;
constexpr Vec2 StarSize{0.8f, 0.8f};
constexpr float StarTextY = -0.55f;  // below the star's centre
constexpr float StarTextFont = 0.22f;
constexpr Vec2 NextSize{2.6f, 0.7f};
constexpr float NextBottom = 0.15f;
constexpr float NextFont = 0.32f;
constexpr Vec2 AdSlotSize{2.2f, 1.9f};  // until the banner's size is known
constexpr Color CompleteColor{1.0f, 0.85f, 0.35f, 1.0f};

// Adds one centred text row. The pivot is moved to the middle because y is the row's centre; the
// box height follows the font at 1.4 times its size.
Label& Line(SceneObject& panel, const char* name, float y, float font) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 1.0f}, Vec2{LineWidth, font * 1.4f}, Vec2{0.0f, y});
    o.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(font);
    return label;
}

// Adds one star in its unearned state: the outline and caption in the empty colour, with the
// filled star over the outline at zero alpha. The component gets the fill and the caption to
// change later; the outline stays out of its parts.
UILevelCompleteStar& Star(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* key, float x,
                          const Cameras* cameras) {
    SceneObject& star = WidgetParts::Pinned(panel, name, Vec2{0.5f, 1.0f}, StarSize, Vec2{x, StarY});
    star.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    WidgetParts::Sprite(star, atlas, "StarBigOutline").SetColor(UILevelCompleteStar::ColorEmpty);
    SceneObject& fill = WidgetParts::Pinned(star, std::string(name) + "Fill", Vec2{0.5f, 0.5f}, StarSize);
    Image& fillImage = WidgetParts::Sprite(fill, atlas, "StarBig");
    fillImage.SetColor(UILevelCompleteStar::ColorFill.WithAlpha(0.0f));
    // The caption is 1.4 wide and the star centres are 2 × 0.75 = 1.5 apart, so the two captions
    // keep 0.1 between them.
    SceneObject& text = WidgetParts::Pinned(star, std::string(name) + "Text", Vec2{0.5f, 0.5f},
                                            Vec2{1.4f, StarTextFont * 1.4f}, Vec2{0.0f, StarTextY});
    Label& label = WidgetParts::LocalizedLabel(text, Localize::Default(), "UI", key, StarTextFont);
    label.SetColor(UILevelCompleteStar::ColorEmpty);
    UILevelCompleteStar& component = star.AddComponent<UILevelCompleteStar>();
    component.SetParts(&fillImage, &label);
    component.SetCameras(cameras);
    return component;
}

}  // namespace

UILevelComplete& BuildUILevelComplete(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Control(parent, "LevelComplete");
    window.GetComponent<RectLayout>()->SetStretch();
    // The holder spans the canvas only to place its children, so it must not catch touches beside
    // the panel.
    window.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);

    SceneObject& panel =
        WidgetParts::Pinned(window, "LevelCompletePanel", Vec2{0.5f, 0.5f}, PanelSize, Vec2{-PanelGap, 0.0f});
    // With the pivot on the right edge the panel covers -3.7 to -0.1 from the centre, and a wider
    // panel grows away from the banner.
    panel.GetComponent<RectLayout>()->SetPivot(Vec2{1.0f, 0.5f});
    // A dark plate: the white and gold lines read on it over any field.
    WidgetParts::Sprite(panel, atlas, "PanelDark", true);

    Label& level = Line(panel, "LevelCompleteLevel", LevelY, LevelFont);
    Label& complete = Line(panel, "LevelCompleteComplete", CompleteY, CompleteFont);
    // Line has already put a Label on this object, so only the localizing component is added.
    complete.Object().AddComponent<UILocalize>(Localize::Default(), "UI", "Complete");
    complete.SetColor(CompleteColor);
    Label& playTime = Line(panel, "LevelCompletePlayTime", PlayTimeY, DetailFont);
    Label& bestTime = Line(panel, "LevelCompleteBestTime", BestTimeY, DetailFont);
    Label& assist = Line(panel, "LevelCompleteAssist", AssistY, DetailFont);

    UILevelCompleteStar& easy = Star(panel, "LevelCompleteEasyStar", atlas, "Easy", -StarX, env.cameras);
    UILevelCompleteStar& hard = Star(panel, "LevelCompleteHardStar", atlas, "Hard", StarX, env.cameras);

    SceneObject& next = WidgetParts::Pinned(panel, "LevelCompleteNext", Vec2{0.5f, 0.0f}, NextSize,
                                            Vec2{0.0f, NextBottom});
    WidgetParts::Sprite(next, atlas, "ButtonGreen", true);
    UIButton& nextButton = next.AddComponent<UIButton>();
    SceneObject& caption = WidgetParts::Control(next, "LevelCompleteNextText");
    caption.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
    // Touches on the caption must pass through to the button behind it.
    caption.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", "NextLevel", NextFont).SetColor(Color::White());

    SceneObject& slot =
        WidgetParts::Pinned(window, "LevelCompleteAd", Vec2{0.5f, 0.5f}, AdSlotSize, Vec2{PanelGap, 0.0f});
    // The pivot on the left edge holds that edge at 0.1 when the slot takes the banner's size, so
    // a wide banner grows to the right and not over the panel.
    slot.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.5f});
    slot.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    UIADView& ad = slot.AddComponent<UIADView>();
    ad.Bind(env.ad, env.cameras);

    UILevelComplete& component = window.AddComponent<UILevelComplete>();
    // Passed by position: the five labels share one type and so do the two stars, so the compiler
    // won't notice a wrong order.
    component.SetParts({&level, &complete, &playTime, &bestTime, &assist, &easy, &hard, &nextButton, &ad});
    component.Bind(env.ad, env.progress);
    window.SetActive(false);
    return component;
}

}  // namespace qv
