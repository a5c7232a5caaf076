#pragma once
// The snackbar: a short notice that slides up from the bottom edge, stays
// 3 s (real time) and slides away. It is a window that never enters the
// manager's list of open windows (the back key passes it by); its closing
// goes through the manager all the same (HideWindow), whose close hook
// slides it out and then switches it off.
//
//   Show(message)  stop its animations, switch on, set the text, slide to
//                  ShownY over 0.25 s (overshooting ease-out), close 3 s later
//   Error(message) the error cue, then Show of the Error text (ErrorText)
//   closing        stop its animations, slide to HiddenY over 0.25 s (cubic
//                  ease-out), switch off
//
// Its parts are its own RectLayout (the position animated) and the first
// Label below it; on creation it puts itself away (at HiddenY, switched off).
#include <string>
#include <string_view>

#include "ui/nav/ui.h"
#include "ui/nav/ui_window.h"

namespace qv {

class Label;
class Localizer;
class RectLayout;

class UISnackbar : public Cloneable<UISnackbar, UIWindow> {
public:
    static constexpr float ShownY = 0.12f;
    static constexpr float HiddenY = -0.7f;
    static constexpr float SlideSeconds = 0.25f;
    static constexpr float ShowSeconds = 3.0f;

    UISnackbar() = default;
    UISnackbar(const UISnackbar& other) : Cloneable(other), localizer_(other.localizer_) {}

    void SetLocalizer(Localizer& localizer) { localizer_ = &localizer; }

    void Show(std::string_view message);
    void Error(std::string_view message);
    const std::string& Message() const { return messageText_; }

    template <NavCaller From>
    static UISnackbar* Show(From& from, std::string_view message) {
        UISnackbar* bar = UI::FindWindow<UISnackbar>(from);
        if (bar != nullptr) bar->Show(message);
        return bar;
    }
    template <NavCaller From>
    static UISnackbar* Error(From& from, std::string_view message) {
        UISnackbar* bar = UI::FindWindow<UISnackbar>(from);
        if (bar != nullptr) bar->Error(message);
        return bar;
    }

    void OnCreated() override;
    void OnHide() override;

private:
    void Close();
    void SlideTo(float y, float seconds, bool overshoot, bool offWhenDone);
    void SetY(float y);

    RectLayout* rect_ = nullptr;
    Label* message_ = nullptr;
    Localizer* localizer_ = nullptr;
    std::string messageText_;
};

}  // namespace qv
