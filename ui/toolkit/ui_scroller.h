#pragma once
// A virtualised list or grid over a ScrollView: a few cells, copies of a
// template object, show any number of entries; cells scrolled out of view
// are taken back and shown again for the entries scrolled in.
//
// It sits beside its ScrollView (on the viewport's object, or below it) and
// asks its delegate for the column count, the entry count, the cell size and
// to fill a cell. A vertical list (the scroll view scrolls vertically) lays
// entries out in lines from the top, `columns` per line; a horizontal one
// (only horizontal scrolling) in columns from the left, `columns` per column.
// Cells are placed by their RectLayout position in the content, so the
// template is anchored and pivoted at the content's top-left corner.
//
//   UpdateUI(keep)  takes back every cell, goes to the start unless `keep`,
//                   sizes the content for the entries and shows the cells
//                   for the current position
//   content size    lines = ceil(entries / columns); vertical: height =
//                   lines × cell height − 2 × margin.y; horizontal: width =
//                   lines × cell width + 2 × margin.x
//   pooling         each change of the scroll position shows the lines in
//                   view plus two: cells leaving go to the frame's pool
//                   (still on), cells needed come from it first, then from
//                   the pool of switched-off cells, then as new copies; at
//                   the end of the frame the frame's pool is switched off.
//                   Cells are never destroyed.
//   bottom          pulled past the bottom (vertical normalized position
//                   below 0) while moving on (upwards), each change of the
//                   position calls the delegate's OnScrollBottom
//   Focus(idx)      eases (0.5 s, exponential, real time) so that the entry
//                   is at the start of the view, or jumps to the end when the
//                   entry lies within the last view
//
// The delegate and the template are not owned; a copy of the list keeps
// neither (set them on the copy).
#include <deque>
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "ui/toolkit/focus_navigator.h"

namespace qv {

class Engine;
class IUIScrollerDelegate;
class ScrollView;
class SceneObject;
class UIScrollerItem;

class UIScroller : public Cloneable<UIScroller>, public IFocusNavigator {
public:
    UIScroller();
    UIScroller(const UIScroller& other);
    ~UIScroller() override;

    IUIScrollerDelegate* Delegate() const { return delegate_; }
    void SetDelegate(IUIScrollerDelegate* d) { delegate_ = d; }
    // The cell copied for new cells; switched off at set-up.
    SceneObject* Template() const;
    void SetTemplate(SceneObject* cell);
    Vec2 Margin() const { return margin_; }
    void SetMargin(Vec2 margin) { margin_ = margin; }

    ScrollView* ScrollRect() const;
    // The viewport's size, measured at set-up.
    Vec2 ScrollAreaSize() const { return scrollAreaSize_; }
    bool IsInit() const { return isInit_; }
    bool Vertical() const;

    void UpdateUI(bool keepScrollPosition = false);
    // Where entry `index`'s cell sits in the content.
    Vec2 IndexToPosition(int index) const;
    // Shows the cells for a normalized scroll position (see ScrollView).
    void UpdatePooling(Vec2 normalized);
    void Focus(int index);
    // The arrows and Tab go from entry to entry in order: the focus moves to
    // the cell of the entry before or after the focused cell's, scrolling that
    // entry's line to the edge of the view when it has no cell yet.
    bool MoveFocus(Canvas& canvas, Selectable& from, int direction) override;
    // Moves the content to `position` and shows the cells for it.
    void SetPosition(Vec2 position);
    // Switches off the cells released during this frame (the end of the
    // frame does this; an engine's frame hook, else the list's own update).
    void ReleasePending();

    // The cells on screen by ascending entry, the switched-off ones, and
    // those released during this frame (still on).
    const std::deque<UIScrollerItem*>& Items() const { return items_; }
    const std::vector<UIScrollerItem*>& ItemPool() const { return itemPool_; }
    const std::vector<UIScrollerItem*>& ItemPoolCurrentFrame() const { return itemPoolCurrentFrame_; }
    // Cells made so far (copies of the template).
    size_t CellCount() const { return cells_; }
    const Tween& FocusTween() const { return tween_; }

    void OnFirstFrame() override { Init(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void FrameUpdate(float deltaTime) override;

private:
    void Init();
    UIScrollerItem* Obtain(int index);
    void Release(UIScrollerItem* cell);
    Vec2 PoolingPosition() const;
    Vec2 ContentSize() const;
    float ScreenWidth() const;

    IUIScrollerDelegate* delegate_ = nullptr;
    SceneObject* template_ = nullptr;
    std::weak_ptr<const void> templateAlive_;
    Vec2 margin_;
    Vec2 scrollAreaSize_;
    std::deque<UIScrollerItem*> items_;
    std::vector<UIScrollerItem*> itemPool_;
    std::vector<UIScrollerItem*> itemPoolCurrentFrame_;
    Tween tween_;
    bool isInit_ = false;
    bool updating_ = false;
    size_t cells_ = 0;
    // Lives as long as this list: the scroll view's listener checks it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Engine* hookEngine_ = nullptr;
    int hook_ = 0;
};

}  // namespace qv
