/*
 * Fills and opens the message box and turns the player's click into the result of a task. Show()
 * comes first, as it hides the buttons; WaitForResult() then shows the wanted ones and puts a
 * completion source in pending_. OnClickOk() answers it true, and OnHide() answers false for
 * whatever pending_ still holds.
 */
#include "ui/widgets/ui_message_box.h"

#include "engine/scene/scene_object.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/error_text.h"

namespace qv {

namespace {

// A control that was not bound is skipped, so a box may lack some buttons.
void SetShown(qv::Button* button, bool on) {
    if (button != nullptr) button->Object().SetActive(on);
}

}  // namespace

UIMessageBox::UIMessageBox() = default;

// A copy (template cloning) binds its own controls.
UIMessageBox::UIMessageBox(const UIMessageBox& other) : Cloneable(other), localizer_(other.localizer_) {}

UIMessageBox::~UIMessageBox() = default;

void UIMessageBox::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.okButton != nullptr) parts_.okButton->OnClick.Add([this] { OnClickOk(); });
    if (parts_.yesButton != nullptr) parts_.yesButton->OnClick.Add([this] { OnClickOk(); });
    if (parts_.cancelButton != nullptr) parts_.cancelButton->OnClick.Add([this] { Hide(); });
}

Localizer& UIMessageBox::Texts() const { return localizer_ != nullptr ? *localizer_ : Localize::Default(); }

UIMessageBox& UIMessageBox::Show(std::string_view title, std::string_view message) {
    titleText_ = std::string(title);
    messageText_ = std::string(message);
    if (parts_.title != nullptr) parts_.title->SetText(titleText_);
    if (parts_.message != nullptr) parts_.message->SetText(messageText_);
    SetButtons(false, false);
    if (parts_.messageArea != nullptr) parts_.messageArea->SetSizeDelta(Vec2{parts_.messageArea->SizeDelta().x, MessageHeightOffset});
    if (UI* ui = UI::Of(*this)) ui->ShowWindow(*this, true);
    Tween();
    return *this;
}

UIMessageBox& UIMessageBox::Show(std::string_view message) { return Show(Texts().Get(TitleKey), message); }

UIMessageBox& UIMessageBox::Error(std::string_view message) { return Show(ErrorText(Texts(), message)); }

void UIMessageBox::SetButtons(bool ok, bool yesOrNo) {
    SetShown(parts_.okButton, ok);
    SetShown(parts_.yesButton, yesOrNo);
    SetShown(parts_.cancelButton, yesOrNo);
}

Task<bool> UIMessageBox::WaitForResult(Button button) {
    if (parts_.messageArea != nullptr) {
        const float okHeight =
            parts_.okButton != nullptr ? parts_.okButton->Object().GetComponent<RectLayout>()->SizeDelta().y : 0.0f;
        // Counted from the constant, not from the present height, so repeated waits do not shrink
        // the area further. A button 0.55 high gives -0.67 - 0.55 = -1.22.
        parts_.messageArea->SetSizeDelta(Vec2{parts_.messageArea->SizeDelta().x, MessageHeightOffset - okHeight});
    }
    SetButtons(button == Button::Ok, button == Button::YesOrNo);
    // Keeps the older source alive; overwriting pending_ would destroy it.
    if (pending_ != nullptr) older_.push_back(std::move(pending_));
    pending_ = std::make_unique<CompletionSource<bool>>();
    return pending_->Task();
}

// The wait is taken out before Hide(), or OnHide() would answer it false. It is answered last,
// when the caller may already start a new wait.
void UIMessageBox::OnClickOk() {
    std::unique_ptr<CompletionSource<bool>> answered = std::move(pending_);
    Hide();
    if (answered != nullptr) answered->TrySetResult(true);
}

void UIMessageBox::OnHide() {
    // Emptied before answering, so a caller that waits again at once finds pending_ free.
    std::unique_ptr<CompletionSource<bool>> closed = std::move(pending_);
    if (closed != nullptr) closed->TrySetResult(false);
}

}  // namespace qv
