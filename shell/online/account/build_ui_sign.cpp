/*
 * Builds the sign-in window out of toolkit parts and makes it reachable through the shell's
 * sign-in route. While the controls are created, pointers to those the window drives later are
 * gathered in a UISign::Parts, which goes to the UISign component once the tree is complete. The
 * window is left inactive. SetSignInRoute then installs a function that shows it, sets the guest
 * choice and waits for the outcome. The route keeps a plain pointer, so the window has to live as
 * long as the route can be called.
 */
#include "shell/online/account/build_ui_sign.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "shell/online/account/ui_sign.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_close_button.h"
#include "ui/nav/ui_close_button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr float PanelWidth = 6.8f;
constexpr float TitleFromTop = 0.36f;
constexpr float TitleFont = 0.3f;
constexpr Vec2 FieldSize{4.4f, 0.42f};
// Measured down from the top edge and negated where it is used, while ConfirmY, NoteY and ButtonY
// count up from the bottom edge. When the window's height changes, the nickname therefore stays
// with the title and the others stay with the buttons.
constexpr float NickFromTop = 0.85f;
constexpr float ConfirmY = 1.1f;
constexpr float NoteY = 2.15f;
constexpr float NoteFont = 0.16f;
constexpr float FieldFont = 0.24f;
// Long enough to type past the form's limit (the form says why it is too
// long), short enough to keep a field's text on one line.
constexpr size_t FieldLimit = 32;
constexpr Vec2 ButtonSize{1.85f, 0.5f};
// The mode switch names the other form in a few words.
constexpr Vec2 SwitchSize{2.3f, 0.5f};
constexpr float ButtonY = 0.4f;
// Distance of the outer buttons from the middle. The left one spans -3.225 to -1.375, which leaves
// 0.175 to the panel's edge at -3.4 and 0.225 to the switch button, whose edge is at -1.15.
constexpr float ButtonX = 2.3f;
constexpr float ButtonFont = 0.2f;
constexpr Color NoteColor{0.85f, 0.85f, 0.9f, 1.0f};

// Pinned at `anchor` with its centre `position` away from it (positions in
// this window name the centres of its controls).
SceneObject& Centred(SceneObject& panel, std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    SceneObject& o = WidgetParts::Pinned(panel, std::move(name), anchor, size, position);
    // With the pivot in the middle, a nickname field 0.42 high placed 0.85 below the top edge
    // covers 0.64 to 1.06.
    o.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    return o;
}

TextInput& Field(SceneObject& panel, const char* name, ShellEnvironment& env, Vec2 anchor, float y,
                 const char* hintKey, TextContentType type, Label** hintOut = nullptr) {
    SceneObject& field = Centred(panel, name, anchor, FieldSize, Vec2{0.0f, y});
    TextInput& input = WidgetParts::TextField(field, env.uiAtlas, "Message", hintKey, FieldFont);
    if (hintOut != nullptr) *hintOut = input.PlaceholderLabel();
    input.SetContentType(type);
    input.SetCharacterLimit(FieldLimit);
    input.SetClipboard(env.clipboard);
    input.SetHost(env.textInput);
    return input;
}

// A button whose caption the window writes itself (it changes with the form).
UIButton& FormButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite, float x,
                     Vec2 size, Label*& caption) {
    // No text is set here, so the button stays blank until the window writes one through
    // `caption`, which is a reference to the caller's pointer.
    SceneObject& o = Centred(panel, name, Vec2{0.5f, 0.0f}, size, Vec2{x, ButtonY});
    WidgetParts::Sprite(o, atlas, sprite, true);
    UIButton& button = o.AddComponent<UIButton>();
    SceneObject& text = WidgetParts::Control(o, std::string(name) + "Text");
    text.GetComponent<RectLayout>()->SetStretch(0.08f, 0.0f, 0.08f, 0.0f);
    // The caption covers nearly the whole button, so it lets taps through to the button beneath.
    text.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    caption = &text.AddComponent<Label>();
    caption->SetFontSize(ButtonFont);
    caption->SetColor(Color::White());
    FocusFrame::Add(o, atlas);
    return button;
}

// A coroutine that holds `sign` by reference until the wait ends. The guest choice is set both
// ways on every call, or the choice of an earlier caller would remain.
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

    SceneObject& title = Centred(window, "SignTitle", Vec2{0.5f, 1.0f}, Vec2{PanelWidth - 0.4f, 0.5f},
                                             Vec2{0.0f, -TitleFromTop});
    parts.title = &title.AddComponent<Label>();
    parts.title->SetFontSize(TitleFont);

    parts.nick = &Field(window, "SignNick", env, Vec2{0.5f, 1.0f}, -NickFromTop, "InputNickname", TextContentType::Standard);
    // Its layout is kept as well, because the sign-in form has this field at a different height,
    // SignInPasswordY.
    parts.password =
        &Field(window, "SignPassword", env, Vec2{0.5f, 0.0f}, UISign::SignUpPasswordY, "Password", TextContentType::Password);
    parts.passwordRecttransform = parts.password->Object().GetComponent<RectLayout>();
    parts.confirmPassword = &Field(window, "SignConfirmPassword", env, Vec2{0.5f, 0.0f}, ConfirmY, "ConfirmPassword",
                                   TextContentType::Password, &parts.confirmText);
    SceneObject& note = Centred(window, "SignNote", Vec2{0.5f, 0.0f}, Vec2{FieldSize.x, 0.4f}, Vec2{0.0f, NoteY});
    WidgetParts::LocalizedLabel(note, Localize::Default(), "Message", "PasswordResetNotSupport", NoteFont)
        .SetColor(NoteColor);
    // Grouped so that the window can switch both together with the form.
    parts.signUpOnly = {&parts.confirmPassword->Object(), &note};

    parts.ok = &FormButton(window, "SignOk", atlas, "ButtonGreen", -ButtonX, ButtonSize, parts.signText);
    parts.modeSwitch = &FormButton(window, "SignSwitch", atlas, "ButtonGray", 0.0f, SwitchSize, parts.switchText);
    SceneObject& guest = Centred(window, "SignGuest", Vec2{0.5f, 0.0f}, ButtonSize, Vec2{ButtonX, ButtonY});
    // This caption is the same on both forms, so it is a fixed localized one instead of a
    // FormButton label.
    parts.guestButton = &WidgetParts::CaptionButton(guest, atlas, "ButtonBlue", "Button", "Guest", ButtonFont);
    parts.guest = &guest;

    // A close cross for touch screens (the back key and a tap outside close it too).
    UICloseButton& close = BuildUICloseButton(window, atlas);
    close.Object().GetComponent<RectLayout>()->SetPinned(Vec2{1.0f, 1.0f}, Vec2{0.5f, 0.5f}, Vec2{-0.2f, -0.2f});
    close.Object().GetComponent<Image>()->SetSpriteName("IconClose");

    UISign& sign = window.AddComponent<UISign>();
    // Parts holds raw pointers to the window's children, so it is handed over only after they all
    // exist.
    sign.SetParts(parts);
    window.SetActive(false);
    return sign;
}

void SetSignInRoute(ShellEnvironment& env, UISign& sign) {
    UISign* window = &sign;
    // The pointer is passed on as an argument, so the coroutine's frame does not depend on the
    // lambda's captures.
    env.routes.signIn = [window](bool allowGuest) { return OpenAndWait(*window, allowGuest); };
}

}  // namespace qv
