/*
 * Builds the cloud menu as one main button with two sub-buttons parented to it, then hands all
 * three to a UICloud component on the main button's object. The buttons must exist before Setup
 * receives them.
 */
#include "shell/online/cloud/build_ui_cloud.h"

#include "engine/scene/scene_object.h"
#include "shell/online/cloud/ui_cloud.h"
#include "shell/shell_services.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 MainSize{1.5f, 0.6f};
// Its top-left corner, from the screen's.
constexpr Vec2 MainPosition{0.2f, -0.2f};
constexpr Vec2 SubSize{2.3f, 0.56f};
constexpr float Spacing = 0.7f;
constexpr float MainFont = 0.26f;
constexpr float SubFont = 0.23f;

UIButton& Sub(SceneObject& main, const char* name, const SpriteAtlas* atlas, const char* key, int slot) {
    // Left-aligned with the main button, one row apart below it.
    const float x = (SubSize.x - MainSize.x) / 2.0f;
    // Offsets run from the main button's centre: x is (2.3 - 1.5) / 2 = 0.4, and y is -0.7 for
    // slot 0 and -1.4 for slot 1. Rows 0.56 high thus stay 0.14 apart.
    SceneObject& o = WidgetParts::Pinned(main, name, Vec2{0.5f, 0.5f}, SubSize,
                                         Vec2{x, -Spacing * static_cast<float>(slot + 1)});
    UIButton& button = WidgetParts::CaptionButton(o, atlas, "ButtonBlue", "UI", key, SubFont);
    SelectableLook look = button.Look();
    look.disabled = look.normal;  // whole while fanning out, before it is tappable
    button.SetLook(look);
    return button;
}

}  // namespace

UICloud& BuildUICloud(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& main = WidgetParts::Pinned(parent, "CloudButton", Vec2{0.0f, 1.0f}, MainSize, MainPosition);
    UIButton& mainButton = WidgetParts::CaptionButton(main, atlas, "ButtonGray", "UI", "Cloud", MainFont);
    // UICloud tells the buttons apart by this object name; a button with another name loads.
    UIButton& save = Sub(main, UICloud::SaveButtonName, atlas, "CloudSave", 0);
    UIButton& load = Sub(main, "LoadButton", atlas, "CloudLoad", 1);
    UICloud& cloud = main.AddComponent<UICloud>();
    cloud.Setup(mainButton, {&save, &load}, true);
    return cloud;
}

}  // namespace qv
