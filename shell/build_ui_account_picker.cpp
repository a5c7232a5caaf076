/*
 * Puts together the account dialog as a tree of widgets: a window stretched over its parent, a
 * panel in its middle, and the question, the input field and two buttons pinned to that panel. The
 * controls that the dialog's logic needs are collected in Parts and handed to a UIAccountPicker
 * component on the window, which is returned to the caller.
 */
#include "shell/build_ui_account_picker.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_account_picker.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Vec2 PanelSize{4.6f, 2.3f};
constexpr Vec2 QuestionSize{4.2f, 0.6f};
// Negative because it is measured from the panel's top edge downwards.
constexpr float QuestionY = -0.15f;
constexpr float QuestionFont = 0.27f;
constexpr Vec2 FieldSize{4.0f, 0.55f};
constexpr float FieldY = 0.05f;
constexpr float FieldFont = 0.28f;
constexpr Vec2 ButtonSize{1.7f, 0.58f};
// Buttons 1.7 wide with their centres 0.95 from the middle leave 0.2 between them and 0.5 to each
// edge of the 4.6 wide panel.
constexpr float ButtonX = 0.95f;
constexpr float ButtonBottom = 0.15f;
constexpr float ButtonFont = 0.27f;
constexpr Color FieldText{0.1f, 0.1f, 0.15f, 1.0f};
constexpr Color FieldHint{0.45f, 0.45f, 0.5f, 1.0f};

// x counts from the panel's middle, so a negative value puts the button in the left half; key
// names the caption's text in the localization table.
UIButton& TextButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite,
                     const char* key, float x) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 0.0f}, ButtonSize, Vec2{x, ButtonBottom});
    return WidgetParts::CaptionButton(o, atlas, sprite, "Button", key, ButtonFont);
}

}  // namespace

UIAccountPicker& BuildUIAccountPicker(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Control(parent, "AccountPicker");
    window.GetComponent<RectLayout>()->SetStretch();
    SceneObject& panel = WidgetParts::Pinned(window, "AccountPickerPanel", Vec2{0.5f, 0.5f}, PanelSize);
    WidgetParts::Sprite(panel, atlas, "PanelDark", true);

    SceneObject& question = WidgetParts::Pinned(panel, "AccountPickerQuestion", Vec2{0.5f, 1.0f}, QuestionSize,
                                                Vec2{0.0f, QuestionY});
    // With the pivot on its top edge, the question hangs 0.15 below the panel's top whatever its
    // height.
    question.GetComponent<RectLayout>()->SetPivot({0.5f, 1.0f});
    WidgetParts::LocalizedLabel(question, Localize::Default(), "UI", "ChooseAccount", QuestionFont);

    SceneObject& field = WidgetParts::Pinned(panel, "AccountPickerEmail", Vec2{0.5f, 0.5f}, FieldSize,
                                             Vec2{0.0f, FieldY});
    WidgetParts::Sprite(field, atlas, "InputField", true);
    SceneObject& text = WidgetParts::Control(field, "Text");
    text.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& shown = text.AddComponent<Label>();
    shown.SetFontSize(FieldFont);
    shown.SetColor(FieldText);
    shown.SetAlign(TextAlign::Left);
    // Keeps a long address on a single line, as the field is only one line high.
    shown.SetWrap(false);
    SceneObject& hint = WidgetParts::Control(field, "Placeholder");
    // The same insets as the typed text, so the hint stands exactly where the address will begin.
    hint.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& hintText = WidgetParts::LocalizedLabel(hint, Localize::Default(), "UI", "EmailAddress", FieldFont);
    hintText.SetColor(FieldHint);
    hintText.SetAlign(TextAlign::Left);
    TextInput& email = field.AddComponent<TextInput>();
    email.SetContentType(TextContentType::Email);
    // An address is at most 254 characters long.
    email.SetCharacterLimit(254);
    email.SetClipboard(env.clipboard);
    email.SetHost(env.textInput);

    UIAccountPicker::Parts parts;
    parts.email = &email;
    parts.ok = &TextButton(panel, "AccountPickerOk", atlas, "ButtonGreen", "Ok", -ButtonX);
    parts.cancel = &TextButton(panel, "AccountPickerCancel", atlas, "Button", "Cancel", ButtonX);
    UIAccountPicker& picker = window.AddComponent<UIAccountPicker>();
    picker.SetParts(parts);
    // Done last, so the picker already has its parts when the window is first switched on.
    window.SetActive(false);
    return picker;
}

}  // namespace qv
