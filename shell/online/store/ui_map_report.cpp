/*
 * Turns the report window into an awaitable question. Ask stores a completion source and opens the
 * window, and a reason's tap or OnHide moves that source out and completes it.
 */
#include "shell/online/store/ui_map_report.h"

#include <algorithm>
#include <utility>

#include "shell/online/store/map_records.h"

namespace qv {

Task<std::optional<std::string>> UIMapReport::Ask() {
    if (pending_ != nullptr) pending_->TrySetResult(std::nullopt);
    pending_ = std::make_unique<CompletionSource<std::optional<std::string>>>();
    Task<std::optional<std::string>> wait = pending_->Task();
    Show(true);
    return wait;
}

void UIMapReport::OnClickReason(const std::string& reason) {
    const bool known = std::find(std::begin(ReportReasons), std::end(ReportReasons), reason) != std::end(ReportReasons);
    // Taken out before Hide, so that OnHide finds no wait and cannot answer with none ahead of the
    // reason.
    std::unique_ptr<CompletionSource<std::optional<std::string>>> done = std::move(pending_);
    Hide();
    if (done != nullptr) done->TrySetResult(known ? std::optional<std::string>(reason) : std::nullopt);
}

void UIMapReport::OnHide() {
    std::unique_ptr<CompletionSource<std::optional<std::string>>> pending = std::move(pending_);
    if (pending != nullptr) pending->TrySetResult(std::nullopt);
}

}  // namespace qv
