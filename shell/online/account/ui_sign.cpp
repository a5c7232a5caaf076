/*
 * Drives the sign-in window: clicks and submitted fields are checked, sent to the game server, and
 * turned into an answer for whoever awaits WaitForSign. The pending wait lives in utcs_, which
 * ends in one of two ways: Complete answers it with true, or CancelPending cancels it when the
 * window hides or a new wait begins. The progress overlay doubles as the guard against a second
 * request. Both server coroutines hold a weak copy of life_ and touch the window after their await
 * only if that copy has not expired.
 */
#include "shell/online/account/ui_sign.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "online/client/server.h"
#include "shell/online/account/sign_form.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/error_text.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

namespace {

const char* ModeKey(UISign::Mode mode) { return mode == UISign::Mode::SignIn ? "SignIn" : "SignUp"; }

std::string Text(std::string_view key) { return Localize::Default().Get(key); }

}  // namespace

// Stores the parts and hooks up their handlers; a part left null is skipped here and wherever it
// is used later. Handlers are added, not replaced, so passing the same parts again would run each
// click twice, and a doubled mode switch would toggle straight back.
void UISign::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.ok != nullptr) parts_.ok->OnClick.Add([this] { OnClickOK(); });
    if (parts_.modeSwitch != nullptr) parts_.modeSwitch->OnClick.Add([this] { OnClickSignIn(); });
    if (parts_.guestButton != nullptr) parts_.guestButton->OnClick.Add([this] { OnClickGuest(); });
    for (TextInput* field : {parts_.nick, parts_.password, parts_.confirmPassword}) {
        // Submitting a field takes the same path as the OK button, so the overlay guard and the
        // form check apply to it too.
        if (field != nullptr) field->OnSubmit.Add([this](const std::string&) { OnClickOK(); });
    }
    UpdateUI();
    // The opening height is set outright, with no easing, and the width the layout came with is
    // kept.
    if (parts_.rectTransform != nullptr) {
        const Vec2 size = parts_.rectTransform->SizeDelta();
        parts_.rectTransform->SetSizeDelta(Vec2{size.x, SignUpHeight});
    }
}

Task<bool> UISign::WaitForSign() {
    // The earlier waiter is cancelled before its source is replaced, so it is told that its wait
    // is over.
    CancelPending();
    utcs_ = std::make_unique<CompletionSource<bool>>();
    return utcs_->Task();
}

UISign& UISign::DisableGuest() {
    if (parts_.guest != nullptr) parts_.guest->SetActive(false);
    return *this;
}

UISign& UISign::EnableGuest() {
    if (parts_.guest != nullptr) parts_.guest->SetActive(true);
    return *this;
}

bool UISign::GuestShown() const { return parts_.guest != nullptr && parts_.guest->ActiveSelf(); }

float UISign::Height() const {
    return parts_.rectTransform != nullptr ? parts_.rectTransform->SizeDelta().y : 0.0f;
}

// Applies the current mode to texts, password position and sign-up-only objects, but not to the
// height, which SetMode animates. It can be repeated at will, since it derives everything from
// currentMode_.
void UISign::UpdateUI() {
    const bool signIn = currentMode_ == Mode::SignIn;
    if (parts_.title != nullptr) parts_.title->SetText(Text(std::string("Title/") + ModeKey(currentMode_)));
    if (parts_.signText != nullptr) parts_.signText->SetText(Text(std::string("Button/") + ModeKey(currentMode_)));
    if (parts_.switchText != nullptr) parts_.switchText->SetText(Text(signIn ? "UI/NeedAccount" : "UI/HaveAccount"));
    if (parts_.passwordRecttransform != nullptr) {
        const Vec2 at = parts_.passwordRecttransform->Position();
        parts_.passwordRecttransform->SetPosition(Vec2{at.x, signIn ? SignInPasswordY : SignUpPasswordY});
    }
    for (SceneObject* o : parts_.signUpOnly) {
        if (o != nullptr) o->SetActive(!signIn);
    }
}

void UISign::SetMode(Mode mode) {
    // Asking for the mode already in force changes nothing, so a caller that needs fresh texts
    // must call UpdateUI itself, as OnShow does.
    if (mode == currentMode_) return;
    currentMode_ = mode;
    UpdateUI();
    AnimateHeight(mode == Mode::SignIn ? SignInHeight : SignUpHeight);
}

void UISign::AnimateHeight(float height) {
    RectLayout* rect = parts_.rectTransform;
    if (rect == nullptr) return;
    Engine* engine = Engine::Of(Object());
    if (engine == nullptr) {  // a scene driven by hand: no animation
        rect->SetSizeDelta(Vec2{rect->SizeDelta().x, height});
        return;
    }
    // A quick second toggle would otherwise leave two tweens pulling the height towards 2.55 and
    // 3.5 at once. Kill finds the old one by the same rect that SetTarget registers below.
    engine->Tweens().Kill(rect);
    engine->Tweens()
        .To([rect] { return rect->SizeDelta().y; },
            [rect](float v) { rect->SetSizeDelta(Vec2{rect->SizeDelta().x, v}); }, height, HeightSeconds)
        .SetEase(Ease::OutCubic)
        .SetRealTime()
        .SetTarget(rect)
        .LinkTo(Object());
}

void UISign::OnClickSignIn() { SetMode(currentMode_ == Mode::SignIn ? Mode::SignUp : Mode::SignIn); }

void UISign::OnClickOK() {
    if (UIProgress::IsShown(*this)) return;  // a request is on its way
    SignForm form;
    // A missing field counts as empty text, leaving it to the form's rules to accept or refuse it.
    form.nick = parts_.nick != nullptr ? std::string_view(parts_.nick->Text()) : std::string_view();
    form.password = parts_.password != nullptr ? std::string_view(parts_.password->Text()) : std::string_view();
    form.confirmPassword =
        parts_.confirmPassword != nullptr ? std::string_view(parts_.confirmPassword->Text()) : std::string_view();
    form.signUp = currentMode_ == Mode::SignUp;
    // Check returns an empty string when no rule is broken; otherwise its result is what ErrorText
    // turns into the message shown.
    const std::string broken = form.Check();
    if (!broken.empty()) {
        UISnackbar::Show(*this, ErrorText(Localize::Default(), broken));
        return;
    }
    Submit().Forget();
}

Server* UISign::GameServer() const {
    const ShellEnvironment* env = ShellServices::Find(Object());
    return env != nullptr ? env->server : nullptr;
}

Task<> UISign::Submit() {
    Server* server = GameServer();
    if (server == nullptr) {
        UIMessageBox::Error(*this, Server::DefaultError().value("message", std::string()));
        co_return;
    }
    // The member life_ goes away with the window, so this weak copy expires then. The copy
    // constructor does not pass life_ on, which gives a cloned window a token of its own.
    const std::weak_ptr<int> alive = life_;
    const bool signUp = currentMode_ == Mode::SignUp;
    // Mode and texts are read before the coroutine suspends, so later edits or a mode switch
    // cannot alter the request.
    std::string nick = parts_.nick != nullptr ? parts_.nick->Text() : std::string();
    std::string password = parts_.password != nullptr ? parts_.password->Text() : std::string();
    UIProgress::Show(*this);
    Task<std::string> call = signUp ? server->SignUp(std::move(nick), std::move(password))
                                    : server->SignIn(std::move(nick), std::move(password));
    const std::string result = co_await std::move(call);
    // This test must come before any use of the window, including hiding the overlay.
    if (alive.expired()) co_return;
    UIProgress::Hide(*this);
    // An empty result means success. Any other text is the error to show, and the wait stays
    // pending so the player can try again.
    if (result.empty()) {
        Complete();
        co_return;
    }
    UIMessageBox::Error(*this, result);
}

void UISign::OnClickGuest() {
    if (UIProgress::IsShown(*this)) return;
    Guest().Forget();
}

Task<> UISign::Guest() {
    Server* server = GameServer();
    std::string token;
    const std::weak_ptr<int> alive = life_;
    // Without a server the token stays empty, so that case joins the failure path below without
    // ever showing the overlay.
    if (server != nullptr) {
        UIProgress::Show(*this);
        token = co_await server->GuestSignIn();
        if (alive.expired()) co_return;
        UIProgress::Hide(*this);
    }
    if (token.empty()) {
        UISnackbar::Error(*this, "ServerError");
        // Hiding without Complete leaves utcs_ in place, so OnHide cancels the wait instead of
        // answering it.
        Hide();
        co_return;
    }
    Complete();
}

void UISign::Complete() {
    // Closed first, answered after: whoever waits may open the next window.
    std::unique_ptr<CompletionSource<bool>> answering = std::move(utcs_);
    // The source has already been moved out, so the CancelPending in OnHide finds nothing to
    // cancel and the wait can still be answered with true.
    Hide();
    if (answering != nullptr) answering->TrySetResult(true);
}

void UISign::CancelPending() {
    // utcs_ is emptied before the cancellation goes out, so a waiter that reacts by starting a new
    // wait does not have its new source disturbed.
    std::unique_ptr<CompletionSource<bool>> cancelling = std::move(utcs_);
    if (cancelling != nullptr) cancelling->TrySetCanceled();
}

void UISign::OnShow() {
    Tween();
    SetMode(Mode::SignUp);
    UpdateUI();  // the texts in the language of the moment
    // The guest control is hidden again on each opening, so EnableGuest has to be called after the
    // window is shown.
    DisableGuest();
}

void UISign::OnHide() { CancelPending(); }

}  // namespace qv
