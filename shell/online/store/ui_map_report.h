#pragma once
// The report window of the map viewer: one button per reason a player may
// give ("MapReport" + the reason: "MapReportOffensive", "MapReportBroken",
// "MapReportCopied", "MapReportSpam") and "MapReportCancel". A reason's tap
// closes the window and ends the wait with the reason's name as the server
// knows it; cancel, the back key, the dimmer or any other close end it with
// none.
#include <memory>
#include <optional>
#include <string>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window_auto_hide.h"

namespace qv {

class UIMapReport : public Cloneable<UIMapReport, UIWindowAutoHide> {
public:
    UIMapReport() = default;
    UIMapReport(const UIMapReport& other) : Cloneable(other) {}

    // Opens the window and waits for the player's choice.
    Task<std::optional<std::string>> Ask();
    // A reason's button (a name the server does not know closes it unchosen).
    void OnClickReason(const std::string& reason);
    bool HasPendingWait() const { return pending_ != nullptr; }

    void OnShow() override { Tween(); }
    void OnHide() override;

private:
    std::unique_ptr<CompletionSource<std::optional<std::string>>> pending_;
};

}  // namespace qv
