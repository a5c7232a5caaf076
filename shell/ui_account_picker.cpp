/*
 * Asks for an e-mail address in a window and hands it to whoever awaits the task. Pick keeps the
 * question in pending_; OK and hiding both move it out before answering, so a question gets at
 * most one answer.
 */
#include "shell/ui_account_picker.h"

#include "ui/toolkit/text_input.h"
#include "ui/widgets/ui_button.h"

namespace qv {

namespace {

std::string Trimmed(const std::string& text) {
    // Text of nothing but spaces and tabs becomes empty, the same answer as a cancel.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

void UIAccountPicker::SetParts(const Parts& parts) {
    parts_ = parts;
    if (parts_.ok != nullptr) parts_.ok->OnClick.Add([this] { OnClickOk(); });
    if (parts_.cancel != nullptr) parts_.cancel->OnClick.Add([this] { Hide(); });
    if (parts_.email != nullptr) parts_.email->OnSubmit.Add([this](const std::string&) { OnClickOk(); });
}

Task<std::string> UIAccountPicker::Pick() {
    // A new question: the old wait is left as it is, not answered.
    if (pending_ != nullptr) replaced_.push_back(std::move(pending_));
    pending_ = std::make_unique<CompletionSource<std::string>>();
    Task<std::string> answer = pending_->Task();
    Show(true);
    return answer;
}

void UIAccountPicker::OnClickOk() {
    const std::string email = parts_.email != nullptr ? Trimmed(parts_.email->Text()) : std::string();
    // Closed first, answered after: whoever waits may open the next window.
    std::unique_ptr<CompletionSource<std::string>> answering = std::move(pending_);
    // pending_ is already empty here, so the OnHide that follows finds no question and cannot
    // answer it with the empty text before the address is set.
    Hide();
    if (answering != nullptr) answering->TrySetResult(email);
}

void UIAccountPicker::OnShow() {
    if (parts_.email != nullptr) parts_.email->SetText("");
    Tween();
}

void UIAccountPicker::OnHide() { Answer(""); }

void UIAccountPicker::Answer(std::string email) {
    std::unique_ptr<CompletionSource<std::string>> answering = std::move(pending_);
    if (answering != nullptr) answering->TrySetResult(std::move(email));
}

}  // namespace qv
