#include "shell/ui_world_list.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "mapdata/campaign/campaign.h"
#include "shell/shell_services.h"
#include "shell/ui_world_button.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/ui_scroller.h"

namespace qv {

UIScroller* UIWorldList::Scroller() const { return HasObject() ? Object().GetComponent<UIScroller>() : nullptr; }

void UIWorldList::OnFirstFrame() { UpdateUIAsync().Forget(); }

void UIWorldList::OnDisabled() { cancel_.Cancel(); }

void UIWorldList::OnDestroyed() { cancel_.Cancel(); }

Task<> UIWorldList::UpdateUIAsync() {
    cancel_.Cancel();
    cancel_ = CancellationSource();
    const CancellationToken token = cancel_.Token();
    const Campaign* campaign = ShellServices::Of(*this).campaign;
    auto loaded = [campaign] { return campaign != nullptr && campaign->IsDone(); };
    if (!loaded()) co_await Tasks::WaitUntil(loaded, token);
    UIScroller* scroller = Scroller();
    if (scroller == nullptr) co_return;
    scroller->SetDelegate(this);
    scroller->UpdateUI(true);
    ++updates_;
}

int UIWorldList::GetItemCount() {
    const Campaign* campaign = ShellServices::Of(*this).campaign;
    return campaign != nullptr ? campaign->Count() : 0;
}

void UIWorldList::GetCellView(UIScrollerItem& viewItem, int dataIndex) {
    auto* button = dynamic_cast<UIWorldButton*>(&viewItem);
    if (button == nullptr) return;
    button->SetWorldNumber(dataIndex + 1);
    // Named after its world, so a test or the focus ring can tell them apart.
    viewItem.Object().SetName(std::string(CellName) + std::to_string(dataIndex + 1));
    // Recycled cells keep their place among their siblings; ordered by
    // world, the keyboard's focus ring goes down the list in world order.
    if (auto* rect = viewItem.Object().GetComponent<RectLayout>()) rect->SetSortOrder(dataIndex);
    button->UpdateUI();
}

void UIWorldList::ScrollToLast() {
    if (UIScroller* scroller = Scroller(); scroller != nullptr && GetItemCount() > 0) scroller->Focus(GetItemCount() - 1);
}

void UIWorldList::ScrollToFirst() {
    UIScroller* scroller = Scroller();
    if (scroller == nullptr) return;
    scroller->Focus(0);
    // The first entry's ease starts where it ends (at the top), so the list
    // is put there at once.
    ScrollView* view = scroller->ScrollRect();
    if (!scroller->FocusTween().IsActive() && view != nullptr) scroller->SetPosition({view->ContentPosition().x, 0.0f});
}

}  // namespace qv
