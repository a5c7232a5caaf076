#pragma once
// The sign-in window: whenever a feature needs an account and none is held,
// it opens this window and waits for it (WaitForSign). Two forms share it:
// sign-up (nickname, password, confirmation) and sign-in (nickname,
// password); the mode switch toggles them, the window's height easing
// between SignUpHeight and SignInHeight over 0.2 s (cubic ease-out) and the
// password field moving between its two places.
//
// OK checks the form locally (SignForm; a broken rule shows its Error text
// in the snackbar and nothing is sent), then, under the progress overlay,
// signs up or in through the game server. Success completes the wait with
// true and closes the window; a refusal or a failed connection shows the
// server's text in the error message box and keeps the form.
//
// The guest control (hidden on every opening; EnableGuest shows it for the
// features a guest identity serves) takes a guest token: success completes
// the wait with true; a failure shows the "ServerError" snackbar. The window
// closes either way.
//
// The window always opens in sign-up mode; the fields keep their texts
// between openings. Closing it any other way (the back key, a tap outside,
// a second WaitForSign) cancels the pending wait: the feature that waited
// has no account and abandons what it was doing.
#include <memory>
#include <string>
#include <vector>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window.h"

namespace qv {

class Button;
class Label;
class RectLayout;
class SceneObject;
class Server;
class TextInput;

class UISign : public Cloneable<UISign, UIWindow> {
public:
    enum class Mode { SignUp = 0, SignIn = 1 };

    static constexpr float SignUpHeight = 3.5f;
    static constexpr float SignInHeight = 2.55f;
    // The height of the password field's centre above the window's bottom edge.
    static constexpr float SignUpPasswordY = 1.65f;
    static constexpr float SignInPasswordY = 1.1f;
    static constexpr float HeightSeconds = 0.2f;

    struct Parts {
        RectLayout* rectTransform = nullptr;
        Label* title = nullptr;
        TextInput* nick = nullptr;
        TextInput* password = nullptr;
        TextInput* confirmPassword = nullptr;
        std::vector<SceneObject*> signUpOnly;
        RectLayout* passwordRecttransform = nullptr;
        Label* signText = nullptr;
        Label* confirmText = nullptr;
        // The label of the mode switch (it names the other form).
        Label* switchText = nullptr;
        SceneObject* guest = nullptr;
        Button* ok = nullptr;
        Button* modeSwitch = nullptr;
        Button* guestButton = nullptr;
    };

    UISign() = default;
    UISign(const UISign& other) : Cloneable(other) {}

    void SetParts(const Parts& parts);
    const Parts& GetParts() const { return parts_; }

    // Cancels the wait pending, if any, and starts a new one. Open the window
    // first (Show), then wait.
    Task<bool> WaitForSign();
    bool HasPendingWait() const { return utcs_ != nullptr; }

    UISign& DisableGuest();
    UISign& EnableGuest();
    bool GuestShown() const;

    Mode CurrentMode() const { return currentMode_; }
    void SetMode(Mode mode);
    float Height() const;

    void OnClickSignIn();
    void OnClickOK();
    void OnClickGuest();

    void OnShow() override;
    void OnHide() override;
    void OnClickBackground() override { Hide(); }

private:
    void UpdateUI();
    void AnimateHeight(float height);
    Task<> Submit();
    Task<> Guest();
    Server* GameServer() const;
    void Complete();
    void CancelPending();

    Parts parts_;
    Mode currentMode_ = Mode::SignUp;
    std::unique_ptr<CompletionSource<bool>> utcs_;
    // The server calls in flight hold a weak copy: a window gone by the time
    // the answer comes does nothing with it.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qv
