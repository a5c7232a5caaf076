/*
 * Lays out the quit window as a tree of objects under the given parent and connects it to its
 * UIQuit component. The text panel and the banner slot are pinned to the window's centre and
 * extend away from it to either side. The buttons and the ad view have to exist before SetParts
 * takes their addresses, so the component is added after them.
 */
#include "shell/build_ui_quit.h"

#include <string>

#include "ads/ui_ad_view.h"
#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_quit.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 PanelSize{3.8f, 2.0f};
constexpr float PanelGap = 0.1f;
// Measured up the panel's height of 2.0, the message takes 1.0 to 1.9 and the buttons 0.15 to
// 0.73.
constexpr float MessageHeight = 0.9f;
constexpr float MessageFont = 0.3f;
constexpr Vec2 ButtonSize{1.7f, 0.58f};
// Distance of each button's centre from the panel's middle: at a width of 1.7 the inner edges are
// 0.1 apart and the outer ones lie at 1.75, inside the panel's half width of 1.9.
constexpr float ButtonX = 0.9f;
constexpr float ButtonBottom = 0.15f;
constexpr float ButtonFont = 0.27f;
constexpr Vec2 AdSlotSize{2.2f, 1.9f};  // until the banner's size is known

UIButton& TextButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite,
                     const char* key, float x) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 0.0f}, ButtonSize, Vec2{x, ButtonBottom});
    return WidgetParts::CaptionButton(o, atlas, sprite, "Button", key, ButtonFont);
}

}  // namespace

UIQuit& BuildUIQuit(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Control(parent, "Quit");
    window.GetComponent<RectLayout>()->SetStretch();
    window.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);

    // The panel left of the centre, the banner slot right of it (a phone's
    // height has no room for both in a column).
    SceneObject& panel = WidgetParts::Pinned(window, "QuitPanel", Vec2{0.5f, 0.5f}, PanelSize, Vec2{-PanelGap, 0.0f});
    // With the pivot on its right edge the panel spans -3.9 to -0.1 across. The slot's left pivot
    // mirrors this, 0.1 to 2.3, so a banner of another size still starts at the same gap.
    panel.GetComponent<RectLayout>()->SetPivot(Vec2{1.0f, 0.5f});
    WidgetParts::Sprite(panel, atlas, "PanelDark", true);
    SceneObject& message = WidgetParts::Pinned(panel, "QuitMessage", Vec2{0.5f, 1.0f},
                                               Vec2{PanelSize.x - 0.4f, MessageHeight}, Vec2{0.0f, -0.1f});
    WidgetParts::LocalizedLabel(message, Localize::Default(), "Message", "QuitGame", MessageFont);
    UIButton& quit = TextButton(panel, "QuitQuit", atlas, "ButtonRed", "Quit", -ButtonX);
    UIButton& cancel = TextButton(panel, "QuitCancel", atlas, "ButtonBlue", "Cancel", ButtonX);

    SceneObject& slot = WidgetParts::Pinned(window, "QuitAd", Vec2{0.5f, 0.5f}, AdSlotSize, Vec2{PanelGap, 0.0f});
    slot.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.5f});
    slot.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    UIADView& ad = slot.AddComponent<UIADView>();
    ad.Bind(env.ad, env.cameras);

    UIQuit& component = window.AddComponent<UIQuit>();
    component.SetParts({&quit, &cancel, &ad});
    component.SetQuit(env.quit);
    window.SetActive(false);
    return component;
}

}  // namespace qv
