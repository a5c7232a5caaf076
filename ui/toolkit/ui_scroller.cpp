/*
 * Shows a long list or grid through a small set of reused cells that are moved and refilled as the
 * scroll view moves. UpdateUI sizes the content from the delegate's counts, and UpdatePooling
 * turns a scroll position into a range of entries, trims the cells outside it and obtains cells
 * for the gaps. User scrolling reaches UpdatePooling through the listener added in Init, while
 * SetPosition and UpdateUI mute that listener with updating_ and pool once themselves. The
 * delegate must be set before UpdateUI, and the viewport size that the range depends on is zero
 * until Init has found a scroll view.
 */
#include "ui/toolkit/ui_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "engine/tween/tween_manager.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/selectable.h"
#include "ui/toolkit/ui_scroller_delegate.h"
#include "ui/toolkit/ui_scroller_item.h"

namespace qv {

namespace {

constexpr float FocusSeconds = 0.5f;
constexpr float FocusLead = 3.0f;      // a vertical focus starts this far before its target
constexpr float FocusMinDistance = 0.01f;

}  // namespace

UIScroller::UIScroller() { ReceiveFrameUpdates(); }

// Only the margin is carried over. Cells, pools, frame hook and set-up state start empty, and the
// copy gets its own alive_ token, so callbacks of the source list never depend on the copy's
// lifetime.
UIScroller::UIScroller(const UIScroller& other) : Cloneable(other), margin_(other.margin_) { ReceiveFrameUpdates(); }

UIScroller::~UIScroller() = default;

// The raw pointer is handed out only while the object's life token holds, so a template destroyed
// elsewhere reads as null here.
SceneObject* UIScroller::Template() const { return templateAlive_.expired() ? nullptr : template_; }

void UIScroller::SetTemplate(SceneObject* cell) {
    template_ = cell;
    templateAlive_ = cell != nullptr ? cell->LifeToken() : std::weak_ptr<const void>{};
    // Before set-up the template is left as it is, and Init switches it off.
    if (isInit_ && cell != nullptr) cell->SetActive(false);
}

ScrollView* UIScroller::ScrollRect() const {
    return HasObject() ? Object().GetComponentInParent<ScrollView>() : nullptr;
}

// Horizontal only when the view scrolls horizontally and not vertically. With both axes, neither,
// or no view at all the list counts as vertical.
bool UIScroller::Vertical() const {
    const ScrollView* view = ScrollRect();
    return view == nullptr || view->Vertical() || !view->Horizontal();
}

// Without an object or a scroll view above it this returns with isInit_ still false, so a later
// UpdateUI tries again. Once it succeeds it never runs twice, which keeps the listener from being
// added a second time.
void UIScroller::Init() {
    if (isInit_ || !HasObject()) return;
    ScrollView* view = ScrollRect();
    if (view == nullptr) return;
    isInit_ = true;
    // The layout pass has to come before the measurement, because the viewport size is read once
    // here and not refreshed later.
    if (Canvas* canvas = Object().GetComponentInParent<Canvas>()) canvas->Layout();
    scrollAreaSize_ = view->ViewRect().Size();
    if (SceneObject* t = Template()) t->SetActive(false);
    // The listener is not removed when the list goes away, so it holds a weak token and tests it
    // first; the members are read only if the list still exists.
    std::weak_ptr<int> alive = alive_;
    view->OnValueChanged.Add([this, alive](Vec2 normalized) {
        if (alive.expired() || updating_ || !IsActiveAndEnabled()) return;
        UpdatePooling(normalized);
    });
}

void UIScroller::OnEnabled() {
    // A hook that is already in place is kept, so repeated enabling can't register two.
    if (!HasObject() || hookEngine_ != nullptr) return;
    if (Engine* engine = Engine::Of(Object())) {
        hookEngine_ = engine;
        hook_ = engine->AddFrameHook([this](double) { ReleasePending(); });
    }
}

// The hook's callback captures this list, so it must be gone before the list is. Clearing
// hookEngine_ lets OnDestroyed call this again without removing the hook twice.
void UIScroller::OnDisabled() {
    if (hookEngine_ != nullptr) hookEngine_->RemoveFrameHook(hook_);
    hookEngine_ = nullptr;
    tween_.Kill();
}

void UIScroller::OnDestroyed() { OnDisabled(); }

void UIScroller::FrameUpdate(float /*deltaTime*/) {
    // Without an engine's frame hook the frame ends here for the list.
    if (hookEngine_ == nullptr) ReleasePending();
}

Vec2 UIScroller::ContentSize() const {
    const ScrollView* view = ScrollRect();
    return view != nullptr ? view->ContentRect().Size() : Vec2{};
}

// The axis that doesn't scroll is reported as 0. For a horizontal list that also means y is never
// below 0 here, so pooling from this position can't report the bottom.
Vec2 UIScroller::PoolingPosition() const {
    const ScrollView* view = ScrollRect();
    if (view == nullptr) return {};
    const Vec2 n = view->NormalizedPosition();
    return Vertical() ? Vec2{0.0f, n.y} : Vec2{n.x, 0.0f};
}

void UIScroller::UpdateUI(bool keepScrollPosition) {
    Init();
    ScrollView* view = ScrollRect();
    if (view == nullptr || delegate_ == nullptr) return;
    // Every cell is taken back, even those whose entry stays in view, so that each one is filled
    // again from the delegate's current data. They go straight to the switched-off pool, not
    // through Release.
    for (UIScrollerItem* cell : items_) {
        cell->Object().SetActive(false);
        itemPool_.push_back(cell);
    }
    items_.clear();
    // Moving and resizing the content may notify the listener midway, when position and size don't
    // match yet. Pooling waits until both are settled.
    updating_ = true;
    if (!keepScrollPosition) {
        if (Vertical()) {
            view->SetVerticalNormalizedPosition(1.0f);
        } else {
            view->SetHorizontalNormalizedPosition(0.0f);
        }
    }
    // The content's size along the scrolling axis.
    if (RectLayout* content = view->ContentLayout()) {
        const int columns = std::max(delegate_->GetColumnCount(), 1);
        const int count = std::max(delegate_->GetItemCount(), 0);
        // Integer division rounded up: 10 entries in 4 columns give (10 + 3) / 4 = 3 lines, and no
        // entries give 0.
        const auto lines = static_cast<float>((count + columns - 1) / columns);
        const Vec2 cell = delegate_->GetCellViewSize();
        const Rect viewRect = view->ViewRect();
        Vec2 delta = content->SizeDelta();
        if (Vertical()) {
            const float height = lines * cell.y - 2.0f * margin_.y;
            // The size delta is what the content adds to the span between its anchors. For a
            // wanted height of 6 in a viewport 4 high, fully stretched anchors give 6 - 4 = 2, and
            // anchors at one point give 6.
            delta.y = height - (content->AnchorMax().y - content->AnchorMin().y) * viewRect.height;
        } else {
            const float width = lines * cell.x + 2.0f * margin_.x;
            delta.x = width - (content->AnchorMax().x - content->AnchorMin().x) * viewRect.width;
        }
        content->SetSizeDelta(delta);
    }
    updating_ = false;
    UpdatePooling(PoolingPosition());
}

Vec2 UIScroller::IndexToPosition(int index) const {
    if (delegate_ == nullptr) return {};
    const int columns = std::max(delegate_->GetColumnCount(), 1);
    const Vec2 cell = delegate_->GetCellViewSize();
    const auto line = static_cast<float>(index / columns);
    const auto slot = static_cast<float>(index % columns);
    if (Vertical()) return {cell.x * slot, -cell.y * line - margin_.y};
    return {margin_.x + cell.x * line, -cell.y * slot};
}

void UIScroller::UpdatePooling(Vec2 normalized) {
    ScrollView* view = ScrollRect();
    if (view == nullptr || delegate_ == nullptr) return;
    const bool vertical = Vertical();
    const int columns = std::max(delegate_->GetColumnCount(), 1);
    const int count = std::max(delegate_->GetItemCount(), 0);
    const Vec2 cellSize = delegate_->GetCellViewSize();
    const Vec2 content = ContentSize();
    const float cell = vertical ? cellSize.y : cellSize.x;
    // Guards the divisions below; written as a negation, it turns away NaN as well as zero and
    // negative sizes.
    if (!(cell > 0.0f)) return;

    // The offset is the distance scrolled from the start. Normalized y is 1 at the top and 0 at
    // the bottom, hence the inversion, while x grows from the left.
    const float offsetX = normalized.x * (content.x - scrollAreaSize_.x) - margin_.x;
    const float offsetY = (1.0f - normalized.y) * (content.y - scrollAreaSize_.y) + margin_.y;
    const float offset = vertical ? offsetY : offsetX;
    const float area = vertical ? scrollAreaSize_.y : scrollAreaSize_.x;
    const int firstLine = std::max(static_cast<int>(offset / cell), 0);
    const int visibleLines = std::max(static_cast<int>((area + std::fmod(offset, cell)) / cell), 0);
    const int last = std::min(columns * (visibleLines + firstLine + 2) - 1, count - 1);
    // Past the end, first is held at last, so the final entry keeps a cell.
    const int first = std::min(columns * firstLine, last);

    // Trimming comes before filling so the freed cells can be reused at once. Afterwards items_ is
    // either empty, as after a long jump, or a run of consecutive entries inside the range; the
    // loops below only extend that run at its ends.
    while (!items_.empty() && items_.front()->CellIndex() < first) {
        Release(items_.front());
        items_.pop_front();
    }
    while (!items_.empty() && items_.back()->CellIndex() > last) {
        Release(items_.back());
        items_.pop_back();
    }
    // Skipped for an empty list, whose cells were all released above; otherwise the second loop
    // would ask for entry -1.
    if (last >= 0) {
        while (!items_.empty() && items_.front()->CellIndex() > first) {
            UIScrollerItem* cell0 = Obtain(items_.front()->CellIndex() - 1);
            if (cell0 == nullptr) break;
            items_.push_front(cell0);
        }
        while (items_.empty() || items_.back()->CellIndex() < last) {
            UIScrollerItem* cell1 = Obtain(items_.empty() ? first : items_.back()->CellIndex() + 1);
            if (cell1 == nullptr) break;
            items_.push_back(cell1);
        }
    }
    // The cells in view sit in the content in entry order, whichever cell
    // shows which entry: the focus ring and the arrows follow the entries.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->Object().SiblingIndex() != i) items_[i]->Object().SetSiblingIndex(i);
    }
    if (view->Velocity().y > 0.0f && normalized.y < 0.0f) delegate_->OnScrollBottom();
}

// The cell stays switched on until ReleasePending, so one reused in the same frame is not turned
// off and on again.
void UIScroller::Release(UIScrollerItem* cell) { itemPoolCurrentFrame_.push_back(cell); }

// Returns null when a new copy is needed but the template or the content is missing; callers then
// stop filling. The delegate must be set.
UIScrollerItem* UIScroller::Obtain(int index) {
    UIScrollerItem* cell = nullptr;
    if (!itemPoolCurrentFrame_.empty()) {
        cell = itemPoolCurrentFrame_.back();
        itemPoolCurrentFrame_.pop_back();
    } else if (!itemPool_.empty()) {
        cell = itemPool_.back();
        itemPool_.pop_back();
        cell->Object().SetActive(true);
    } else {
        const SceneObject* prototype = Template();
        const ScrollView* view = ScrollRect();
        SceneObject* content = view != nullptr ? view->Content() : nullptr;
        if (prototype == nullptr || content == nullptr || content->GetScene() == nullptr) return nullptr;
        SceneObject& copy = content->GetScene()->Instantiate(*prototype, content);
        // The template is switched off at set-up, so its copy has to be switched on.
        copy.SetActive(true);
        cell = copy.GetComponent<UIScrollerItem>();
        if (cell == nullptr) cell = &copy.AddComponent<UIScrollerItem>();
        ++cells_;
    }
    cell->SetCellIndex(index);
    if (RectLayout* r = cell->Layout()) r->SetPosition(IndexToPosition(index));
    // Filled last, so the delegate sees the cell already switched on, indexed and placed.
    delegate_->GetCellView(*cell, index);
    return cell;
}

void UIScroller::ReleasePending() {
    for (UIScrollerItem* cell : itemPoolCurrentFrame_) {
        cell->Object().SetActive(false);
        itemPool_.push_back(cell);
    }
    itemPoolCurrentFrame_.clear();
}

float UIScroller::ScreenWidth() const {
    const Canvas* canvas = HasObject() ? Object().GetComponentInParent<Canvas>() : nullptr;
    if (canvas == nullptr) return scrollAreaSize_.x;
    // An orthographic size is half the view's height: size 5 at aspect 0.5 is 2 × 5 × 0.5 = 5
    // wide.
    if (const Camera* camera = canvas->GetCamera()) return 2.0f * camera->OrthographicSize() * camera->Aspect();
    return canvas->GetRect().width;
}

// Returns true only when a control took the focus. The list may have scrolled even when the answer
// is false, if the target cell holds nothing that can be focused.
bool UIScroller::MoveFocus(Canvas& canvas, Selectable& from, int direction) {
    ScrollView* view = ScrollRect();
    if (view == nullptr || delegate_ == nullptr) return false;
    const UIScrollerItem* at = nullptr;
    for (const UIScrollerItem* item : items_) {
        if (&from.Object() == &item->Object() || from.Object().IsDescendantOf(item->Object())) at = item;
    }
    if (at == nullptr) return false;
    const int target = at->CellIndex() + (direction >= 0 ? 1 : -1);
    if (target < 0 || target >= delegate_->GetItemCount()) return false;
    auto cellOf = [this](int index) -> UIScrollerItem* {
        for (UIScrollerItem* item : items_) {
            if (item->CellIndex() == index) return item;
        }
        return nullptr;
    };
    UIScrollerItem* cell = cellOf(target);
    if (cell == nullptr) {
        // The entry before the first cell in view: its line goes to the top
        // (the left) of the view, which gives it a cell.
        const int line = target / std::max(delegate_->GetColumnCount(), 1);
        const Vec2 size = delegate_->GetCellViewSize();
        const Vec2 now = view->ContentPosition();
        // A running focus animation or leftover momentum would carry the content away from the
        // position set next.
        tween_.Kill();
        view->StopMovement();
        SetPosition(Vertical() ? Vec2{now.x, size.y * static_cast<float>(line)}
                               : Vec2{-size.x * static_cast<float>(line), now.y});
        cell = cellOf(target);
    }
    if (cell == nullptr) return false;
    std::vector<Selectable*> controls;
    cell->Object().GetComponentsInChildren(controls, false);
    for (Selectable* s : controls) {
        if (s->CanOperate() && s->Navigable()) {
            canvas.SetFocus(s);
            return true;
        }
    }
    return false;
}

void UIScroller::Focus(int index) {
    tween_.Kill();
    ScrollView* view = ScrollRect();
    if (view == nullptr || delegate_ == nullptr) return;
    view->StopMovement();
    const Vec2 cell = delegate_->GetCellViewSize();
    const Vec2 content = ContentSize();
    const Vec2 now = view->ContentPosition();
    Vec2 start = now;
    Vec2 target = now;
    if (Vertical()) {
        target.y = cell.y * static_cast<float>(index);
        // The content is first put near the target, so a distant entry doesn't scroll past the
        // whole list: a target of 10 starts from 7, and one of 2 starts from 0.
        start.y = std::max(target.y - FocusLead, 0.0f);
        if (target.y >= content.y - scrollAreaSize_.y) {
            // Content shorter than the view would give a negative end, so it stays at 0.
            SetPosition({now.x, std::max(content.y - scrollAreaSize_.y, 0.0f)});
            return;
        }
    } else {
        // Both candidates are negative for a long list, and max picks the shorter move. With a
        // screen 8 wide, content of 20 and cells of 2, entry 3 gives -6 and entry 9 is held at
        // -12.
        target.x = std::max(ScreenWidth() - content.x, -cell.x * static_cast<float>(index));
        // The content's left edge goes left as the list moves on; its end is
        // where the right edges meet.
        const float end = -(content.x - scrollAreaSize_.x);
        if (target.x <= end) {
            SetPosition({end, now.y});
            return;
        }
    }
    if (Vec2::Distance(start, target) <= FocusMinDistance) return;
    Engine* engine = HasObject() ? Engine::Of(Object()) : nullptr;
    if (engine == nullptr) {
        SetPosition(target);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    view->SetContentPosition(start);
    tween_ = engine->Tweens()
                 .To([this, alive, start] {
                         // The scroll view is looked up again at each step, so the animation holds
                         // no pointer to it.
                         const ScrollView* v = alive.expired() ? nullptr : ScrollRect();
                         return v != nullptr ? v->ContentPosition() : start;
                     },
                     [this, alive](Vec2 p) {
                         if (alive.expired()) return;
                         if (ScrollView* v = ScrollRect()) {
                             // Momentum is stopped at each step so it can't compete with the
                             // animation. Unlike in SetPosition, updating_ is not set, which
                             // leaves the listener free to pool cells along the way.
                             v->StopMovement();
                             v->SetContentPosition(p);
                         }
                     },
                     target, FocusSeconds)
                 .SetEase(Ease::OutExpo)
                 .SetRealTime()
                 .LinkTo(Object());
}

void UIScroller::SetPosition(Vec2 position) {
    ScrollView* view = ScrollRect();
    if (view == nullptr) return;
    // The listener is muted so that cells are pooled once, by the direct call below, which also
    // works while the list is disabled and its listener ignores changes.
    updating_ = true;
    view->SetContentPosition(position);
    updating_ = false;
    UpdatePooling(PoolingPosition());
}

}  // namespace qv
