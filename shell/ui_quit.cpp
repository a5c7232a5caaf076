/*
 * Runs the quit window: both buttons hide it, and Quit then calls the callback given to SetQuit,
 * if there is one. The banner slot is shown and hidden with the window.
 */
#include "shell/ui_quit.h"

#include "ads/ui_ad_view.h"
#include "ui/toolkit/button.h"

namespace qv {

void UIQuit::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.quit != nullptr) parts_.quit->OnClick.Add([this] { OnClickQuit(); });
    if (parts_.cancel != nullptr) parts_.cancel->OnClick.Add([this] { Hide(); });
}

void UIQuit::OnClickQuit() {
    Hide();
    if (quit_) quit_();
}

void UIQuit::OnShow() {
    if (parts_.ad != nullptr) parts_.ad->Show();
    Tween();
}

void UIQuit::OnHide() {
    if (parts_.ad != nullptr) parts_.ad->Hide();
}

}  // namespace qv
