/*
 * Assembles the overlay for a level in play under one stretched root: steering hint, double-tap
 * hint, title, pause and restart buttons, and the start banner. The order of creation matters,
 * since earlier children are drawn under later ones. Texts and pictures that only inform ignore
 * hits, so that they do not take touches from what lies behind them. The finished parts go to the
 * UIGameMap component on the root in one Setup call, and the root is left switched off.
 */
#include "shell/build_ui_game_map.h"

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_game_map.h"
#include "shell/ui_game_map_tap_to_start.h"
#include "shell/ui_game_map_tutorial.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

// About 50 pixels at 800 × 360 (a fingertip), 100 at 1280 × 720.
constexpr float IconButtonSize = GameMapCorners::ButtonSize;
// A number of its own, unlike the disc's size: changing GameMapCorners::ButtonSize does not scale
// the glyph with it.
constexpr float IconSize = 0.42f;
constexpr float CornerMargin = GameMapCorners::Margin;
constexpr float ButtonGap = GameMapCorners::Gap;
constexpr Vec2 TitleSize{GameMapCorners::TitleWidth, GameMapCorners::ButtonSize};
constexpr float TitleFont = 0.3f;
// White glyphs on a coloured disc, readable over any part of the field.
constexpr const char* PauseDisc = "ButtonCircleBlue";
constexpr const char* RestartDisc = "ButtonCircleOrange";
constexpr Vec2 TapToStartSize{4.6f, 0.46f};
constexpr float TapToStartBottom = 0.3f;
constexpr float TapToStartFont = 0.24f;
constexpr Vec2 HintImageSize{1.5f, 1.5f};
constexpr float HintImageX = 0.22f;  // fractions of the width from either side
constexpr Vec2 HintTextSize{6.0f, 0.4f};
constexpr float HintTextY = 0.3f;     // fraction of the height
constexpr float HintTextFont = 0.24f;
constexpr Vec2 DoubleTapSize{6.4f, 0.45f};
constexpr float DoubleTapY = 0.7f;
constexpr float DoubleTapFont = 0.28f;
constexpr Color HintTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// Pins a disc to the top right corner with a glyph in its middle. x is an offset from the right
// edge, so it has to be negative to stay on the screen.
Button& IconButton(SceneObject& parent, const char* name, const SpriteAtlas* atlas, const char* disc,
                   const char* icon, float x) {
    SceneObject& o = WidgetParts::Pinned(parent, name, Vec2{1.0f, 1.0f}, Vec2{IconButtonSize, IconButtonSize},
                                         Vec2{x, -CornerMargin});
    WidgetParts::Sprite(o, atlas, disc);
    Button& button = o.AddComponent<Button>();
    button.SetNavigable(false);
    SceneObject& glyph = WidgetParts::Pinned(o, std::string(name) + "Icon", Vec2{0.5f, 0.5f}, Vec2{IconSize, IconSize});
    WidgetParts::Sprite(glyph, atlas, icon);
    // The glyph lies over the disc that carries the Button, so without this it would catch the
    // touches in the middle of the button.
    glyph.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    return button;
}

// Places the line by its anchor alone, without an offset; the callers centre its pivot afterwards
// through the returned label's object.
Label& HintLine(SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, const char* key, float font) {
    SceneObject& o = WidgetParts::Pinned(parent, name, anchor, size);
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    Label& label = WidgetParts::LocalizedLabel(o, Localize::Default(), "UI", key, font);
    label.SetColor(HintTextColor);
    return label;
}

}  // namespace

UIGameMap& BuildUIGameMap(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& scene = WidgetParts::Control(parent, "GameMap");
    RectLayout& sceneRect = *scene.GetComponent<RectLayout>();
    sceneRect.SetStretch();
    // The root covers the whole parent, so it must not catch the touches meant for the field.
    sceneRect.SetHit(HitMode::Ignore);

    // The steering hint first: drawn under everything else.
    SceneObject& tutorial = WidgetParts::Control(scene, "Tutorial");
    tutorial.GetComponent<RectLayout>()->SetStretch();
    tutorial.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    SceneObject& left = WidgetParts::Pinned(tutorial, "TutorialLeft", Vec2{HintImageX, 0.5f}, HintImageSize);
    Image& leftImage = WidgetParts::Sprite(left, atlas, "TutorialLeft");
    // With the pivot in the centre, HintImageX marks the middle of the picture and not its edge.
    left.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    left.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    // Mirrors the left picture: 1 - 0.22 puts its centre at 0.78 of the width.
    SceneObject& right = WidgetParts::Pinned(tutorial, "TutorialRight", Vec2{1.0f - HintImageX, 0.5f}, HintImageSize);
    Image& rightImage = WidgetParts::Sprite(right, atlas, "TutorialRight");
    right.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    right.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    Label& steer = HintLine(tutorial, "TutorialText", Vec2{0.5f, HintTextY}, HintTextSize, "SteerHint", HintTextFont);
    steer.Object().GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    UIGameMapTutorial& hint = tutorial.AddComponent<UIGameMapTutorial>();
    // The component gets both pictures and the text, so these have to be built before it.
    hint.SetParts(&leftImage, &rightImage, &steer);
    tutorial.SetActive(false);

    // A child of the scene and not of the tutorial, so it does not vanish when that is switched
    // off. It has no component of its own; UIGameMap gets its bare object.
    Label& doubleTap =
        HintLine(scene, "DoubleTapHint", Vec2{0.5f, DoubleTapY}, DoubleTapSize, "DoubleTapHint", DoubleTapFont);
    doubleTap.Object().GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});

    // Beside the back button, on the corner buttons' row.
    SceneObject& title = WidgetParts::Pinned(scene, "GameMapTitle", Vec2{0.0f, 1.0f}, TitleSize,
                                             Vec2{GameMapCorners::TitleX, -CornerMargin});
    title.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    Label& titleLabel = title.AddComponent<Label>();
    titleLabel.SetFontSize(TitleFont);
    titleLabel.SetAlign(TextAlign::Left, TextVerticalAlign::Middle);
    // A long title stays on one line and so on the buttons' row.
    titleLabel.SetWrap(false);

    Button& pause = IconButton(scene, "GameMapPause", atlas, PauseDisc, "IconPause", -CornerMargin);
    pause.SetPlaysCue(false);  // the back flow plays the button sound
    // One button and one gap further left than pause, both taken from GameMapCorners, so the two
    // keep their distance when those sizes change.
    Button& restart = IconButton(scene, "GameMapRestart", atlas, RestartDisc, "IconRestart",
                                 -CornerMargin - IconButtonSize - ButtonGap);

    SceneObject& start = WidgetParts::Pinned(scene, "TapToStart", Vec2{0.5f, 0.0f}, TapToStartSize,
                                             Vec2{0.0f, TapToStartBottom});
    WidgetParts::Sprite(start, atlas, "PanelDark", true);
    SceneObject& startText = WidgetParts::Control(start, "TapToStartText");
    startText.GetComponent<RectLayout>()->SetStretch(0.1f, 0.0f, 0.1f, 0.0f);
    // A touch on the words has to reach the banner behind them, which carries the component.
    startText.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(startText, Localize::Default(), "UI", "TapToStart", TapToStartFont)
        .SetColor(Color::White());
    UIGameMapTapToStart& tapToStart = start.AddComponent<UIGameMapTapToStart>();
    start.SetActive(false);

    UIGameMap& component = scene.AddComponent<UIGameMap>();
    // The list is matched by position. Pause and restart have the same type, so swapping them
    // would still compile and exchange the two buttons.
    component.Setup(env, {&titleLabel, &tapToStart, &hint, &doubleTap.Object(), &pause, &restart});
    scene.SetActive(false);
    return component;
}

}  // namespace qv
