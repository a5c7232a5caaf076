/*
 * Holds at most one open wait for a rating and ends it once: with a number from 1 to 5, or with 0
 * when a newer wait replaces it or the window hides.
 */
#include "shell/online/store/ui_map_store_rate.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace qv {

Task<int> UIMapStoreRate::WaitForConfirm() {
    if (pending_ != nullptr) pending_->TrySetResult(0);
    pending_ = std::make_unique<CompletionSource<int>>();
    return pending_->Task();
}

void UIMapStoreRate::OnClick(std::string_view controlName) {
    int value = 0;
    const auto [end, error] = std::from_chars(controlName.data(), controlName.data() + controlName.size(), value);
    if (error == std::errc() && end == controlName.data() + controlName.size() && pending_ != nullptr) {
        // Taken out of pending_ before Hide(), because OnHide completes whatever is still there
        // with 0.
        std::unique_ptr<CompletionSource<int>> done = std::move(pending_);
        Hide();
        done->TrySetResult(std::clamp(value, 1, 5));
        return;
    }
    Hide();
}

void UIMapStoreRate::OnHide() {
    std::unique_ptr<CompletionSource<int>> pending = std::move(pending_);
    if (pending != nullptr) pending->TrySetResult(0);
}

}  // namespace qv
