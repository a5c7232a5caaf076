/*
 * Builds the pause window: a full-canvas holder with a panel of stacked buttons left of the centre
 * and a banner slot right of it. TextButton places each button by its row number, and the buttons
 * and the banner view are handed to UIPause, which is then bound to the ad and play services. No
 * click handlers are attached here. The holder is switched off last, taking both halves with it.
 */
#include "shell/build_ui_pause.h"

#include <string>

#include "ads/ui_ad_view.h"
#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_pause.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 PanelSize{2.8f, 4.0f};
constexpr float PanelGap = 0.1f;  // between the panel, the centre and the banner slot
constexpr float TitleHeight = 0.5f;
constexpr float TitleFont = 0.34f;
constexpr Vec2 ButtonSize{2.3f, 0.62f};
constexpr float ButtonStep = 0.74f;
constexpr float FirstButtonY = -0.98f;  // from the panel's top, below the title
constexpr float ButtonFont = 0.27f;
constexpr Vec2 AdSlotSize{2.2f, 1.9f};  // until the banner's size is known

// The category is a parameter because the captions don't all come from the same localization
// group: Skip's is in "Button", the others' in "UI".
UIButton& TextButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite,
                     const char* category, const char* key, int row) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 1.0f}, ButtonSize,
                                         Vec2{0.0f, FirstButtonY - ButtonStep * static_cast<float>(row)});
    // The row heights are centres, so the pivot has to be in the middle and not on the top edge.
    o.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    return WidgetParts::CaptionButton(o, atlas, sprite, category, key, ButtonFont);
}

}  // namespace

UIPause& BuildUIPause(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Control(parent, "Pause");
    window.GetComponent<RectLayout>()->SetStretch();
    // Keeps the empty area around the panel from catching the pointer.
    window.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);

    SceneObject& panel = WidgetParts::Pinned(window, "PausePanel", Vec2{0.5f, 0.5f}, PanelSize, Vec2{-PanelGap, 0.0f});
    // Fixes the right edge 0.1 left of the centre; the panel covers -2.9 to -0.1.
    panel.GetComponent<RectLayout>()->SetPivot(Vec2{1.0f, 0.5f});
    // A dark plate with white captions on coloured buttons.
    WidgetParts::Sprite(panel, atlas, "PanelDark", true);
    SceneObject& title = WidgetParts::Pinned(panel, "PauseTitle", Vec2{0.5f, 1.0f},
                                             Vec2{PanelSize.x - 0.3f, TitleHeight}, Vec2{0.0f, -0.12f});
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "Paused", TitleFont);

    UIButton& resume = TextButton(panel, "PauseResume", atlas, "ButtonGreen", "UI", "Resume", 0);
    UIButton& home = TextButton(panel, "PauseHome", atlas, "ButtonBlue", "UI", "Home", 1);
    UIButton& restart = TextButton(panel, "PauseRestart", atlas, "ButtonOrange", "UI", "Restart", 2);
    UIButton& skip = TextButton(panel, "PauseSkip", atlas, "ButtonPurple", "Button", "LevelSkip", 3);
    // Shares row 3 with Skip, so the two would cover each other if both were on. This one starts
    // switched off, and whoever turns it on must turn Skip off.
    UIButton& rgb = TextButton(panel, "PauseColorSwitch", atlas, "ButtonPurple", "UI", "ColorSwitch", 3);
    rgb.Object().SetActive(false);

    SceneObject& slot = WidgetParts::Pinned(window, "PauseAd", Vec2{0.5f, 0.5f}, AdSlotSize, Vec2{PanelGap, 0.0f});
    // Fixes the left edge, so a banner larger than the first 2.2 × 1.9 widens away from the panel.
    slot.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.5f});
    slot.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    UIADView& ad = slot.AddComponent<UIADView>();
    ad.Bind(env.ad, env.cameras);

    UIPause& component = window.AddComponent<UIPause>();
    // Five buttons of one type passed by position: a changed order compiles but gives buttons each
    // other's actions.
    component.SetParts({&resume, &home, &restart, &skip, &rgb, &ad});
    component.Bind(env.ad, env.play);
    window.SetActive(false);
    return component;
}

}  // namespace qv
