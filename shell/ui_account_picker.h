#pragma once
// The desktop's account chooser: a small window that asks for the e-mail
// address of the account the cloud save is kept under (a phone's system
// chooser lists the device's accounts; the desktop has none to list).
//
// Pick() opens the window with the dimmer and hands out a wait for the
// answer: the address typed when OK (or Enter) is pressed, trimmed of
// spaces; the empty text when the window is closed any other way (Cancel,
// the back key, a tap outside), which the cloud save reports as
// "EmptyEmailAddress". One wait is pending at a time: a new Pick replaces
// the old wait without answering it.
#include <memory>
#include <string>
#include <vector>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window.h"

namespace qv {

class TextInput;
class UIButton;

class UIAccountPicker : public Cloneable<UIAccountPicker, UIWindow> {
public:
    struct Parts {
        TextInput* email = nullptr;
        UIButton* ok = nullptr;
        UIButton* cancel = nullptr;
    };

    UIAccountPicker() = default;
    UIAccountPicker(const UIAccountPicker& other) : Cloneable(other) {}

    void SetParts(const Parts& parts);
    Task<std::string> Pick();
    void OnClickOk();

    void OnShow() override;
    void OnHide() override;
    void OnClickBackground() override { Hide(); }

private:
    void Answer(std::string email);

    Parts parts_;
    std::unique_ptr<CompletionSource<std::string>> pending_;
    // Waits a newer question replaced: kept unanswered while the window lives.
    std::vector<std::unique_ptr<CompletionSource<std::string>>> replaced_;
};

}  // namespace qv
