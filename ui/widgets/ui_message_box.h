#pragma once
// The modal message box (a window; one per interface). Show(title, message)
// sets the texts, hides the buttons and opens the box over the dimmer with
// the opening animation; Show(message) titles it with the "Title/Message"
// text; Error(message) shows the Error text of the message (ErrorText).
//
// WaitForResult(button) shows the OK button (Ok) or the yes and cancel
// buttons (YesOrNo), makes room for them in the message area, and returns a
// task of the player's answer: true for OK or yes (OnClickOk), false when
// the box closes any other way (cancel, the back key, a close by code).
// Starting a new wait leaves an older one pending (it is cancelled when the
// box goes away). The box is closed before the answer is handed over, so a
// caller that shows the next message at once keeps it on screen.
//
// The message area's height offset (its RectLayout's size delta) is
// MessageHeightOffset without buttons and that minus the OK button's height
// with them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_window.h"

namespace qv {

class Button;
class Label;
class Localizer;
class RectLayout;

class UIMessageBox : public Cloneable<UIMessageBox, UIWindow> {
public:
    enum class Button { None = 0, Ok = 1, YesOrNo = 2 };
    static constexpr float MessageHeightOffset = -0.67f;
    static constexpr std::string_view TitleKey = "Title/Message";

    struct Parts {
        Label* title = nullptr;
        Label* message = nullptr;
        RectLayout* messageArea = nullptr;
        qv::Button* okButton = nullptr;
        qv::Button* yesButton = nullptr;
        qv::Button* cancelButton = nullptr;
    };

    UIMessageBox();
    UIMessageBox(const UIMessageBox& other);
    ~UIMessageBox() override;

    // Binds the box's controls (OK and yes answer true, cancel closes).
    void SetParts(const Parts& parts);
    // Where the title and error texts come from (the process's own unless set).
    void SetLocalizer(Localizer& localizer) { localizer_ = &localizer; }

    UIMessageBox& Show(std::string_view title, std::string_view message);
    UIMessageBox& Show(std::string_view message);
    UIMessageBox& Error(std::string_view message);
    Task<bool> WaitForResult(Button button);
    Task<bool> WaitForYesOrNo() { return WaitForResult(Button::YesOrNo); }
    void OnClickOk();

    bool HasPendingWait() const { return pending_ != nullptr; }
    const std::string& Title() const { return titleText_; }
    const std::string& Message() const { return messageText_; }

    // The caller-first forms: the box of the caller's interface (null: none).
    template <NavCaller From>
    static UIMessageBox* Show(From& from, std::string_view title, std::string_view message) {
        UIMessageBox* box = UI::FindWindow<UIMessageBox>(from);
        if (box != nullptr) box->Show(title, message);
        return box;
    }
    template <NavCaller From>
    static UIMessageBox* Show(From& from, std::string_view message) {
        UIMessageBox* box = UI::FindWindow<UIMessageBox>(from);
        if (box != nullptr) box->Show(message);
        return box;
    }
    template <NavCaller From>
    static UIMessageBox* Error(From& from, std::string_view message) {
        UIMessageBox* box = UI::FindWindow<UIMessageBox>(from);
        if (box != nullptr) box->Error(message);
        return box;
    }

    void OnHide() override;

private:
    Localizer& Texts() const;
    void SetButtons(bool ok, bool yesOrNo);

    Parts parts_;
    Localizer* localizer_ = nullptr;
    std::string titleText_;
    std::string messageText_;
    std::unique_ptr<CompletionSource<bool>> pending_;
    // Waits replaced by newer ones, still pending; cancelled with the box.
    std::vector<std::unique_ptr<CompletionSource<bool>>> older_;
};

}  // namespace qv
