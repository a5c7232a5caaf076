#include "shell/online/account/build_ui_sign.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "shell/online/account/ui_sign.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr float PanelWidth = 5.6f;
constexpr float TitleFromTop = 0.38f;
constexpr float TitleFont = 0.32f;
constexpr Vec2 FieldSize{4.4f, 0.42f};
constexpr float NickFromTop = 0.9f;
constexpr float ConfirmY = 1.1f;
constexpr float NoteY = 2.13f;
constexpr float NoteFont = 0.19f;
constexpr float FieldFont = 0.24f;
// Long enough to type past the form's limit (the form says why it is too
// long), short enough to keep a field's text on one line.
constexpr size_t FieldLimit = 32;
constexpr Vec2 ButtonSize{1.6f, 0.5f};
constexpr float ButtonY = 0.4f;
constexpr float ButtonX = 1.75f;
constexpr float ButtonFont = 0.22f;
constexpr Color FieldText{0.1f, 0.1f, 0.15f, 1.0f};
constexpr Color FieldHint{0.45f, 0.45f, 0.5f, 1.0f};
constexpr Color NoteColor{0.85f, 0.85f, 0.9f, 1.0f};

TextInput& Field(SceneObject& panel, const char* name, ShellEnvironment& env, Vec2 anchor, float y,
                 const char* hintKey, TextContentType type, Label** hintOut = nullptr) {
    SceneObject& field = WidgetParts::Pinned(panel, name, anchor, FieldSize, Vec2{0.0f, y});
    WidgetParts::Sprite(field, env.uiAtlas, "InputField", true);
    SceneObject& text = WidgetParts::Control(field, "Text");
    text.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& shown = text.AddComponent<Label>();
    shown.SetFontSize(FieldFont);
    shown.SetColor(FieldText);
    shown.SetAlign(TextAlign::Left);
    shown.SetWrap(false);
    SceneObject& hint = WidgetParts::Control(field, "Placeholder");
    hint.GetComponent<RectLayout>()->SetStretch(0.15f, 0.0f, 0.15f, 0.0f);
    Label& hintText = WidgetParts::LocalizedLabel(hint, Localize::Default(), "Message", hintKey, FieldFont);
    hintText.SetColor(FieldHint);
    hintText.SetAlign(TextAlign::Left);
    if (hintOut != nullptr) *hintOut = &hintText;
    TextInput& input = field.AddComponent<TextInput>();
    input.SetContentType(type);
    input.SetCharacterLimit(FieldLimit);
    input.SetClipboard(env.clipboard);
    input.SetHost(env.textInput);
    return input;
}

// A button whose caption the window writes itself (it changes with the form).
UIButton& FormButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite, float x,
                 Label*& caption) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 0.0f}, ButtonSize, Vec2{x, ButtonY});
    WidgetParts::Sprite(o, atlas, sprite, true);
    UIButton& button = o.AddComponent<UIButton>();
    SceneObject& text = WidgetParts::Control(o, std::string(name) + "Text");
    text.GetComponent<RectLayout>()->SetStretch(0.08f, 0.0f, 0.08f, 0.0f);
    text.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    caption = &text.AddComponent<Label>();
    caption->SetFontSize(ButtonFont);
    caption->SetColor(Color::White());
    FocusFrame::Add(o, atlas);
    return button;
}

Task<bool> OpenAndWait(UISign& sign, bool allowGuest) {
    sign.Show(true);
    if (allowGuest) {
        sign.EnableGuest();
    } else {
        sign.DisableGuest();
    }
    co_return co_await sign.WaitForSign();
}

}  // namespace

UISign& BuildUISign(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Pinned(parent, "Sign", Vec2{0.5f, 0.5f}, Vec2{PanelWidth, UISign::SignUpHeight});
    WidgetParts::Sprite(window, atlas, "PanelDark", true);
    UISign::Parts parts;
    parts.rectTransform = window.GetComponent<RectLayout>();

    SceneObject& title = WidgetParts::Pinned(window, "SignTitle", Vec2{0.5f, 1.0f}, Vec2{PanelWidth - 0.4f, 0.5f},
                                             Vec2{0.0f, -TitleFromTop});
    parts.title = &title.AddComponent<Label>();
    parts.title->SetFontSize(TitleFont);

    parts.nick = &Field(window, "SignNick", env, Vec2{0.5f, 1.0f}, -NickFromTop, "InputNickname", TextContentType::Standard);
    parts.password =
        &Field(window, "SignPassword", env, Vec2{0.5f, 0.0f}, UISign::SignUpPasswordY, "Password", TextContentType::Password);
    parts.passwordRecttransform = parts.password->Object().GetComponent<RectLayout>();
    parts.confirmPassword = &Field(window, "SignConfirmPassword", env, Vec2{0.5f, 0.0f}, ConfirmY, "ConfirmPassword",
                                   TextContentType::Password, &parts.confirmText);
    SceneObject& note = WidgetParts::Pinned(window, "SignNote", Vec2{0.5f, 0.0f}, Vec2{FieldSize.x, 0.4f}, Vec2{0.0f, NoteY});
    WidgetParts::LocalizedLabel(note, Localize::Default(), "Message", "PasswordResetNotSupport", NoteFont)
        .SetColor(NoteColor);
    parts.signUpOnly = {&parts.confirmPassword->Object(), &note};

    parts.ok = &FormButton(window, "SignOk", atlas, "ButtonGreen", -ButtonX, parts.signText);
    parts.modeSwitch = &FormButton(window, "SignSwitch", atlas, "ButtonGray", 0.0f, parts.switchText);
    SceneObject& guest = WidgetParts::Pinned(window, "SignGuest", Vec2{0.5f, 0.0f}, ButtonSize, Vec2{ButtonX, ButtonY});
    parts.guestButton = &WidgetParts::CaptionButton(guest, atlas, "ButtonBlue", "Button", "Guest", ButtonFont);
    parts.guest = &guest;

    UISign& sign = window.AddComponent<UISign>();
    sign.SetParts(parts);
    window.SetActive(false);
    return sign;
}

void SetSignInRoute(ShellEnvironment& env, UISign& sign) {
    UISign* window = &sign;
    env.routes.signIn = [window](bool allowGuest) { return OpenAndWait(*window, allowGuest); };
}

}  // namespace qv
