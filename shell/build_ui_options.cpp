/*
 * Builds the options window: a centred panel with a title, five setting rows and a close button.
 * ValueButton lays out a row, and Caption or LocalizedValue puts the changeable text on its
 * button. The texts are gathered in UIOptions::Parts while each click is wired to the matching
 * method of the window, so the layout itself holds no setting's state. Once the parts are handed
 * over, the stored language is applied if there are settings, and the panel is switched off.
 */
#include "shell/build_ui_options.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_options.h"
#include "ui/localize/localize.h"
#include "ui/localize/ui_localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 PanelSize{5.8f, 4.6f};
constexpr Vec2 TitleSize{4.0f, 0.48f};
constexpr Vec2 TitlePosition{0.0f, -0.12f};
constexpr float TitleFont = 0.36f;
constexpr Color TitleColor{0.2f, 0.2f, 0.3f, 1.0f};
// Row heights count from the panel's middle: rows 0 to 4 lie at 1.3, 0.7, 0.1, -0.5 and -1.1. The
// value buttons are 0.56 high, so the 0.6 step leaves 0.04 between them. A sixth row at -1.7 would
// run into the close button, whose top is at -2.3 + 0.14 + 0.58 = -1.58.
constexpr float FirstRowY = 1.3f;
constexpr float RowStep = 0.6f;
constexpr Vec2 NameSize{3.0f, 0.48f};
constexpr float NameX = 0.35f;
constexpr float NameFont = 0.26f;
constexpr Color NameColor{0.2f, 0.2f, 0.3f, 1.0f};
constexpr Vec2 ValueSize{1.9f, 0.56f};
constexpr float ValueX = -0.3f;
constexpr float ValueFont = 0.24f;
constexpr Vec2 CloseSize{1.8f, 0.58f};
constexpr Vec2 ClosePosition{0.0f, 0.14f};
constexpr float CloseFont = 0.26f;

// Adds the stretched caption object without any text component, so the caller can choose a
// localized or a plain label. It is named after its button: "OptionSound" gives "OptionSoundText".
SceneObject& Caption(SceneObject& button) {
    SceneObject& caption = WidgetParts::Control(button, button.Name() + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.08f, 0.05f, 0.08f, 0.0f);
    return caption;
}

// Makes the setting's name at the left and its value button at the right, on the same height. The
// button comes back without caption or handler; the caller adds both.
Button& ValueButton(SceneObject& panel, const std::string& name, const SpriteAtlas* atlas, const char* nameKey, int row) {
    const float y = FirstRowY - RowStep * static_cast<float>(row);
    SceneObject& label = WidgetParts::Pinned(panel, name + "Name", Vec2{0.0f, 0.5f}, NameSize, Vec2{NameX, y});
    WidgetParts::LocalizedLabel(label, Localize::Default(), "UI", nameKey, NameFont).SetColor(NameColor);
    // LocalizedLabel has just put the Label on this object, so the lookup finds it.
    label.GetComponent<Label>()->SetAlign(TextAlign::Left);

    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{1.0f, 0.5f}, ValueSize, Vec2{ValueX, y});
    WidgetParts::Sprite(o, atlas, "ButtonBlue", true);
    Button& button = o.AddComponent<Button>();
    SelectableLook look;
    look.pressedSprite = "ButtonBluePressed";
    look.focused = Color::White();  // the focus ring shows the focus
    button.SetLook(look);
    FocusFrame::Add(o, atlas);
    return button;
}

// Returns the localizing component rather than the label, so that the window can change the value
// by key. The key given here is only the text to begin with.
UILocalize& LocalizedValue(Button& button, const char* key) {
    SceneObject& caption = Caption(button.Object());
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", key, ValueFont);
    return *caption.GetComponent<UILocalize>();
}

}  // namespace

UIOptions& BuildUIOptions(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& panel = WidgetParts::Pinned(parent, "Options", Vec2{0.5f, 0.5f}, PanelSize);
    WidgetParts::Sprite(panel, atlas, "Panel", true);
    // Created before the rows, whose handlers capture it by reference; it sits on the panel above
    // them and so lasts as long as they do.
    UIOptions& window = panel.AddComponent<UIOptions>();

    SceneObject& title = WidgetParts::Pinned(panel, "OptionsTitle", Vec2{0.5f, 1.0f}, TitleSize, TitlePosition);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "Options", TitleFont).SetColor(TitleColor);

    UIOptions::Parts parts;
    Button& language = ValueButton(panel, "OptionLanguage", atlas, "Language", 0);
    parts.language = &LocalizedValue(language, "English");
    language.OnClick.Add([&window] { window.OnClickLanguage(); });

    Button& speed = ValueButton(panel, "OptionGameSpeed", atlas, "GameSpeed", 1);
    SceneObject& speedCaption = Caption(speed.Object());
    // The speed is the one value with a plain Label: it has no localization key and stays without
    // text until the window writes it.
    parts.speed = &speedCaption.AddComponent<Label>();
    parts.speed->SetFontSize(ValueFont);
    speed.OnClick.Add([&window] { window.OnClickSpeed(); });

    Button& colourBlind = ValueButton(panel, "OptionColourBlind", atlas, "ColourBlind", 2);
    parts.colourBlind = &LocalizedValue(colourBlind, "Off");
    colourBlind.OnClick.Add([&window] { window.OnClickColourBlind(); });

    Button& sound = ValueButton(panel, "OptionSound", atlas, "Sound", 3);
    parts.sound = &LocalizedValue(sound, "On");
    sound.OnClick.Add([&window] { window.OnClickSound(); });

    Button& effects = ValueButton(panel, "OptionEffects", atlas, "Effects", 4);
    parts.effects = &LocalizedValue(effects, "On");
    effects.OnClick.Add([&window] { window.OnClickEffects(); });

    SceneObject& close = WidgetParts::Pinned(panel, "OptionsClose", Vec2{0.5f, 0.0f}, CloseSize, ClosePosition);
    WidgetParts::Sprite(close, atlas, "ButtonGray", true);
    Button& closeButton = close.AddComponent<Button>();
    SelectableLook look;
    look.pressedSprite = "ButtonGrayPressed";
    look.focused = Color::White();
    closeButton.SetLook(look);
    FocusFrame::Add(close, atlas);
    WidgetParts::LocalizedLabel(Caption(close), Localize::Default(), "UI", "Close", CloseFont);
    // Closing goes through the window's own Hide instead of switching the panel off here.
    closeButton.OnClick.Add([&window] { window.Hide(); });

    window.SetParts(parts);
    // Without settings the current language is left as it is.
    if (env.settings != nullptr) UIOptions::ApplyStoredLanguage(*env.settings);
    panel.SetActive(false);
    return window;
}

}  // namespace qv
