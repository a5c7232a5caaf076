/*
 * Builds the main button first and hangs four sub-buttons on it as children, so they follow it
 * wherever it is placed. The UISettingButton component sits on the main button's object and
 * receives its services, then the parts. Each button shows focus through a frame of its own
 * instead of a change of look.
 */
#include "ui/widgets/build_ui_setting_button.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 MainSize{0.7f, 0.7f};
constexpr Vec2 SubSize{0.64f, 0.64f};
constexpr float Spacing = 0.8f;

// Points at components owned by their scene objects; the struct only carries them from MakeSub to
// the wiring at the end.
struct Sub {
    UIButton* button;
    Image* icon;
};

Sub MakeSub(SceneObject& main, const char* name, const SpriteAtlas* atlas, const char* sprite, int slot) {
    // Slot 0 sits 0.8 below the main button's centre and slot 3 sits 3.2 below it; at 0.64 high,
    // neighbours keep a gap of 0.16.
    SceneObject& o = WidgetParts::Pinned(main, name, Vec2{0.5f, 0.5f}, SubSize,
                                         Vec2{0.0f, -Spacing * static_cast<float>(slot + 1)});
    WidgetParts::Sprite(o, atlas, "ButtonCircle");
    UIButton& button = o.AddComponent<UIButton>();
    // This is a copy, so the edits take effect only through SetLook.
    SelectableLook look = button.Look();
    look.disabled = look.normal;  // the fan-out shows them whole while they are not tappable yet
    look.focused = look.normal;   // the focus ring shows the focus
    button.SetLook(look);
    SceneObject& icon = WidgetParts::Control(o, std::string(name) + "Icon");
    // The inset of 0.1 on every side leaves a 0.44 × 0.44 icon inside the 0.64 circle.
    icon.GetComponent<RectLayout>()->SetStretch(0.1f, 0.1f, 0.1f, 0.1f);
    Image& glyph = WidgetParts::Sprite(icon, atlas, sprite);
    FocusFrame::Add(o, atlas, true);
    return {&button, &glyph};
}

}  // namespace

UISettingButton& BuildUISettingButton(SceneObject& parent, const SpriteAtlas* atlas, UISettingButton::Services services) {
    SceneObject& main = WidgetParts::Pinned(parent, "SettingButton", Vec2{1.0f, 1.0f}, MainSize, Vec2{-0.2f, -0.2f});
    WidgetParts::Sprite(main, atlas, "IconSettings");
    UIButton& mainButton = main.AddComponent<UIButton>();
    SelectableLook mainLook = mainButton.Look();
    mainLook.focused = mainLook.normal;
    mainButton.SetLook(mainLook);
    FocusFrame::Add(main, atlas, true);
    const Sub sound = MakeSub(main, "SettingSound", atlas, "IconSoundOn", 0);
    const Sub effect = MakeSub(main, "SettingEffect", atlas, "IconEffectOn", 1);
    const Sub privacy = MakeSub(main, "SettingPrivacyPolicy", atlas, "IconShield", 2);
    const Sub notes = MakeSub(main, "SettingPatchNotes", atlas, "IconInfo", 3);

    UISettingButton& component = main.AddComponent<UISettingButton>();
    component.SetServices(std::move(services));
    // The fields are set by name because the four buttons share a type and would be easy to mix up
    // by position. Of the icons, just those of sound and effect are handed on.
    UISettingButton::Parts parts;
    parts.sound = sound.button;
    parts.effect = effect.button;
    parts.privacyPolicy = privacy.button;
    parts.patchNotes = notes.button;
    parts.soundImage = sound.icon;
    parts.effectImage = effect.icon;
    component.SetParts(mainButton, parts, true);
    return component;
}

}  // namespace qv
