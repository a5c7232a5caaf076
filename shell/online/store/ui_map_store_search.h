#pragma once
// The store's search window: one text box for a map name (Map) or an
// author's nickname (Nick). The text last searched for in each category is
// remembered for the life of the window (the run) and put back into the box
// when the window opens for that category again.
//
//   Show(category)     titles the window and the box's placeholder with the
//                      category, fills in the remembered text, opens it over
//                      the dimmer with the opening animation
//   WaitForConfirm()   cancels an earlier wait; the text searched for
//   OnClickSearch()    remembers the box's text for the category, completes
//                      the wait with it and closes
//   closing otherwise  cancels the wait
#include <map>
#include <memory>
#include <string>

#include "engine/task/completion_source.h"
#include "engine/task/task.h"
#include "shell/online/store/map_store_category.h"
#include "ui/nav/ui_window_auto_hide.h"

namespace qv {

class Label;
class TextInput;

class UIMapStoreSearch : public Cloneable<UIMapStoreSearch, UIWindowAutoHide> {
public:
    struct Parts {
        Label* title = nullptr;
        TextInput* inputField = nullptr;
    };

    UIMapStoreSearch() = default;
    UIMapStoreSearch(const UIMapStoreSearch& other) : Cloneable(other) {}

    void SetParts(const Parts& parts) { parts_ = parts; }
    const Parts& GetParts() const { return parts_; }

    void Show(MapStoreCategory category);
    Task<std::string> WaitForConfirm();
    void OnClickSearch();
    void Cancel();

    MapStoreCategory CurrentCategory() const { return currentCategory_; }
    // The remembered texts (a category appears once it was shown).
    const std::map<MapStoreCategory, std::string>& EnteredText() const { return enteredText_; }
    bool HasPendingWait() const { return pending_ != nullptr && !pending_->IsCompleted(); }

    void OnHide() override { Cancel(); }

private:
    Parts parts_;
    MapStoreCategory currentCategory_ = MapStoreCategory::Map;
    std::map<MapStoreCategory, std::string> enteredText_;
    std::unique_ptr<CompletionSource<std::string>> pending_;
};

}  // namespace qv
