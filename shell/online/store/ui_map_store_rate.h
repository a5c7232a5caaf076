#pragma once
// The rating window asked after a store map is cleared: five buttons named
// "1" to "5" over a backdrop that takes every other tap. Any tap closes the
// window; a tap on a numbered control (the number clamped to 1..5) completes
// the wait with it first. The back key does not close it.
//
// Closing it without a rating ends the wait with 0 (no rating): the game
// screen then leaves without rating, and the next clear of the map asks
// again.
#include <memory>
#include <string_view>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window.h"

namespace qv {

class UIMapStoreRate : public Cloneable<UIMapStoreRate, UIWindow> {
public:
    UIMapStoreRate() = default;
    UIMapStoreRate(const UIMapStoreRate& other) : Cloneable(other) {}

    Task<int> WaitForConfirm();
    // A tap on the control of that name.
    void OnClick(std::string_view controlName);
    bool HasPendingWait() const { return pending_ != nullptr; }

    bool OnEscapeKeyDown() override { return true; }
    void OnHide() override;

private:
    std::unique_ptr<CompletionSource<int>> pending_;
};

}  // namespace qv
