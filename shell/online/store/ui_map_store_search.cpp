/*
 * Keeps one search wait and a remembered text per category. Show picks the category under which
 * OnClickSearch later stores the box's text. The wait ends with that text, or is cancelled by a
 * newer wait, by Cancel or by hiding.
 */
#include "shell/online/store/ui_map_store_search.h"

#include <utility>

#include "shell/online/store/store_texts.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/text_input.h"

namespace qv {

void UIMapStoreSearch::Show(MapStoreCategory category) {
    currentCategory_ = category;
    // Adds an empty text on a category's first showing and leaves a remembered one untouched.
    enteredText_.try_emplace(category);
    const std::string name = StoreTexts::Category(category);
    if (parts_.title != nullptr) parts_.title->SetText(name);
    if (parts_.inputField != nullptr) {
        if (Label* hint = parts_.inputField->PlaceholderLabel()) hint->SetText(name);
        parts_.inputField->SetText(enteredText_[category]);
    }
    UIWindow::Show(true);
    Tween();
}

Task<std::string> UIMapStoreSearch::WaitForConfirm() {
    Cancel();
    pending_ = std::make_unique<CompletionSource<std::string>>();
    return pending_->Task();
}

void UIMapStoreSearch::OnClickSearch() {
    const std::string text = parts_.inputField != nullptr ? parts_.inputField->Text() : std::string();
    enteredText_[currentCategory_] = text;
    // Moved out before Hide(), since OnHide cancels any wait still in pending_.
    std::unique_ptr<CompletionSource<std::string>> done = std::move(pending_);
    Hide();
    if (done != nullptr) done->TrySetResult(text);
}

void UIMapStoreSearch::Cancel() {
    std::unique_ptr<CompletionSource<std::string>> pending = std::move(pending_);
    if (pending != nullptr) pending->TrySetCanceled();
}

}  // namespace qv
