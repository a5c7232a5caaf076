// The virtualised list over a scroll view: content size, cells placed and
// filled for the entries in view, cells reused within a frame and switched
// off at its end, the bottom callback, focusing an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/tween_manager.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/tests/engine_canvas_fixture.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/toolkit/ui_scroller_delegate.h"
#include "ui/toolkit/ui_scroller_item.h"

namespace qv {
namespace {

// A cell that counts how often it was switched off.
class EntryCell : public Cloneable<EntryCell, UIScrollerItem> {
public:
    void OnDisabled() override { ++switchedOff; }
    int switchedOff = 0;
};

struct Entries : IUIScrollerDelegate {
    int columns = 1;
    int count = 0;
    Vec2 cell{4.0f, 0.5f};
    int bottoms = 0;
    int GetColumnCount() override { return columns; }
    int GetItemCount() override { return count; }
    Vec2 GetCellViewSize() override { return cell; }
    void GetCellView(UIScrollerItem& item, int index) override {
        item.Object().FindChild("Caption")->GetComponent<Label>()->SetText("Entry " + std::to_string(index));
    }
    void OnScrollBottom() override { ++bottoms; }
};

// A 4 × 3 viewport (masked) whose content holds the cell template.
struct ScrollerFixture : ::testing::Test, test::EngineCanvas {
    Entries entries;
    SceneObject& list = Pinned("List", {0.5f, 0.5f}, {4.0f, 3.0f});
    ScrollView& view = list.AddComponent<ScrollView>();
    UIScroller& scroller = MakeScroller();

    UIScroller& MakeScroller() {
        list.AddComponent<Image>();
        list.AddComponent<Mask>();
        SceneObject& content = Control("Content", &list);
        RectLayout& r = *content.GetComponent<RectLayout>();
        r.SetAnchorMin({0.0f, 1.0f});
        r.SetAnchorMax({0.0f, 1.0f});
        r.SetPivot({0.0f, 1.0f});
        r.SetSizeDelta({4.0f, 3.0f});
        SceneObject& cell = Control("Cell", &content);
        cell.GetComponent<RectLayout>()->SetPinned({0.0f, 1.0f}, entries.cell);
        cell.AddComponent<Image>();
        cell.AddComponent<EntryCell>();
        SceneObject& caption = Control("Caption", &cell);
        caption.GetComponent<RectLayout>()->SetStretch();
        caption.AddComponent<Label>();
        UIScroller& s = list.AddComponent<UIScroller>();
        s.SetDelegate(&entries);
        s.SetTemplate(&cell);
        return s;
    }
    void Show(int count, int columns, Vec2 cell, Vec2 margin = {}) {
        entries.count = count;
        entries.columns = columns;
        entries.cell = cell;
        scroller.SetMargin(margin);
        scroller.UpdateUI(false);
    }
    // The cells on screen are the entries first..last in order, each
    // filled and placed for its entry.
    ::testing::AssertionResult Consistent() {
        const auto& items = scroller.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            const UIScrollerItem& c = *items[i];
            if (i > 0 && c.CellIndex() != items[i - 1]->CellIndex() + 1) {
                return ::testing::AssertionFailure() << "gap before " << c.CellIndex();
            }
            if (!c.Object().ActiveInHierarchy()) return ::testing::AssertionFailure() << "off: " << c.CellIndex();
            const std::string text = c.Object().FindChild("Caption")->GetComponent<Label>()->Text();
            if (text != "Entry " + std::to_string(c.CellIndex())) return ::testing::AssertionFailure() << text;
            if (!(c.Layout()->Position() == scroller.IndexToPosition(c.CellIndex()))) {
                return ::testing::AssertionFailure() << "misplaced " << c.CellIndex();
            }
        }
        return ::testing::AssertionSuccess();
    }
    int SwitchedOff() {
        int n = 0;
        SceneObject& content = *view.Content();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            if (auto* c = content.Child(i).GetComponent<EntryCell>()) n += c->switchedOff;
        }
        return n;
    }
};

TEST_F(ScrollerFixture, TheContentIsSizedForTheLinesOfEntries) {
    Show(5, 2, {2.0f, 0.85f}, {0.1f, 0.05f});
    EXPECT_NEAR(view.ContentRect().height, 3.0f * 0.85f - 2.0f * 0.05f, 1e-5f);
    EXPECT_EQ(view.ContentRect().width, 4.0f);
    EXPECT_FALSE(scroller.Template()->ActiveSelf());
    ASSERT_EQ(scroller.Items().size(), 5u);
    EXPECT_TRUE(Consistent());
    EXPECT_EQ(scroller.IndexToPosition(3), (Vec2{2.0f, -0.85f - 0.05f}));

    // A horizontal list lays out columns from the left; its height stays.
    view.SetVertical(false);
    view.SetHorizontal(true);
    Show(5, 2, {1.5f, 1.0f}, {0.1f, 0.05f});
    EXPECT_NEAR(view.ContentRect().width, 3.0f * 1.5f + 2.0f * 0.1f, 1e-5f);
    EXPECT_NEAR(view.ContentRect().height, 3.0f * 0.85f - 2.0f * 0.05f, 1e-5f);
    EXPECT_EQ(scroller.IndexToPosition(3), (Vec2{0.1f + 1.5f, -1.0f}));
    EXPECT_TRUE(Consistent());
}

TEST_F(ScrollerFixture, AThousandEntriesNeverTakeMoreCellsThanTheLinesInViewPlusTwo) {
    // 3 units of view over 0.5-unit lines: at most 6 lines in view, 2 columns.
    Show(1000, 2, {2.0f, 0.5f});
    const size_t most = 2 * (6 + 2);
    EXPECT_EQ(scroller.Items().front()->CellIndex(), 0);
    for (int step = 0; step <= 40; ++step) {
        view.SetNormalizedPosition({0.0f, 1.0f - static_cast<float>(step) / 40.0f});
        ASSERT_TRUE(Consistent()) << "step " << step;
        ASSERT_LE(scroller.CellCount(), most);
        driver.RunFrames(1);
    }
    EXPECT_EQ(scroller.Items().back()->CellIndex(), 999);
    // Flicks and the wheel on top of it.
    view.SetNormalizedPosition({0.0f, 0.5f});
    driver.DragAt(WorldRectOf("List").Center(), {0.0f, 2.0f}, 3);
    driver.RunFrames(60);
    for (int i = 0; i < 10; ++i) driver.Wheel("List", {0.0f, 1.0f});
    EXPECT_TRUE(Consistent());
    EXPECT_LE(scroller.CellCount(), most);
    EXPECT_LE(scroller.Items().size(), most);
    // Copies made after the first layout pass join the interface's layer.
    for (const UIScrollerItem* c : scroller.Items()) EXPECT_EQ(c->Object().Layer(), UiLayer);
}

TEST_F(ScrollerFixture, CellsReleasedAndNeededInOneFrameStayOnAndTheRestGoOffAtItsEnd) {
    Show(1000, 1, {4.0f, 0.5f});
    driver.RunFrames(1);
    const size_t made = scroller.CellCount();
    const int offBefore = SwitchedOff();
    // Far down and back within one frame: every cell is released and taken
    // again at once.
    view.SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_TRUE(Consistent());
    view.SetNormalizedPosition({0.0f, 1.0f});
    EXPECT_TRUE(Consistent());
    EXPECT_EQ(scroller.CellCount(), made);
    EXPECT_EQ(SwitchedOff(), offBefore);
    EXPECT_TRUE(scroller.ItemPoolCurrentFrame().empty());

    // At the very end fewer cells are needed: the spare ones stay on until
    // the frame ends, then go to the pool switched off.
    view.SetNormalizedPosition({0.0f, 0.0f});
    const auto spare = scroller.ItemPoolCurrentFrame();
    ASSERT_FALSE(spare.empty());
    for (const UIScrollerItem* c : spare) EXPECT_TRUE(c->Object().ActiveSelf());
    driver.RunFrames(1);
    EXPECT_TRUE(scroller.ItemPoolCurrentFrame().empty());
    EXPECT_EQ(scroller.ItemPool().size(), spare.size());
    for (const UIScrollerItem* c : spare) EXPECT_FALSE(c->Object().ActiveSelf());
    // Needed again later, they come from the pool, switched on.
    view.SetNormalizedPosition({0.0f, 0.5f});
    EXPECT_TRUE(scroller.ItemPool().empty());
    EXPECT_EQ(scroller.CellCount(), made);
    EXPECT_TRUE(Consistent());
}

TEST_F(ScrollerFixture, PullingPastTheBottomWhileMovingOnCallsTheBottomOncePerPositionChange) {
    Show(40, 1, {4.0f, 0.5f});
    int expected = 0;
    view.OnValueChanged.Add([&](Vec2 n) {
        if (n.y < 0.0f && view.Velocity().y > 0.0f) ++expected;
    });
    // Pulling down at the top moves away from the bottom: no call.
    const Vec2 centre = WorldRectOf("List").Center();
    driver.DragAt(centre, {0.0f, -1.0f}, 6);
    driver.RunFrames(40);
    EXPECT_EQ(entries.bottoms, 0);

    view.SetNormalizedPosition({0.0f, 0.0f});
    driver.RunFrames(1);
    const int64_t finger = driver.Press(centre);
    for (int i = 1; i <= 8; ++i) driver.MoveTo(finger, centre + Vec2{0.0f, 0.2f * static_cast<float>(i)});
    EXPECT_LT(view.NormalizedPosition().y, 0.0f);
    const int whileDragging = entries.bottoms;
    EXPECT_GT(whileDragging, 0);
    driver.Release(finger);
    driver.RunFrames(60);
    EXPECT_EQ(entries.bottoms, expected);
    // Springing back moves downwards: no more calls than position changes
    // while moving on past the bottom.
    EXPECT_NEAR(view.NormalizedPosition().y, 0.0f, 1e-4f);
}

TEST_F(ScrollerFixture, FocusEasesAnEntryToTheTopOnRealTimeOrJumpsToTheEnd) {
    engine.GetTime().SetTimeScale(0.0);
    Show(1000, 1, {4.0f, 0.5f});
    scroller.Focus(10);
    // From 3 units before the target.
    EXPECT_NEAR(view.ContentPosition().y, 2.0f, 1e-5f);
    driver.RunFrames(2);
    const float midway = view.ContentPosition().y;
    EXPECT_GT(midway, 2.0f);
    EXPECT_LT(midway, 5.0f);
    driver.RunFrames(30);
    EXPECT_NEAR(view.ContentPosition().y, 5.0f, 1e-4f);
    EXPECT_FALSE(scroller.FocusTween().IsActive());
    EXPECT_EQ(scroller.Items().front()->CellIndex(), 10);
    EXPECT_TRUE(Consistent());

    // A focus within the last view goes to the end at once.
    scroller.Focus(998);
    EXPECT_NEAR(view.ContentPosition().y, 1000 * 0.5f - 3.0f, 1e-3f);
    EXPECT_EQ(scroller.Items().back()->CellIndex(), 999);
    // A new focus stops the running one.
    scroller.Focus(100);
    ASSERT_TRUE(scroller.FocusTween().IsActive());
    scroller.Focus(200);
    driver.RunFrames(30);
    EXPECT_NEAR(view.ContentPosition().y, 100.0f, 1e-3f);
    EXPECT_TRUE(Consistent());

    scroller.SetPosition({0.0f, 1.0f});
    EXPECT_EQ(scroller.Items().front()->CellIndex(), 2);
    EXPECT_TRUE(Consistent());
}

TEST_F(ScrollerFixture, AHorizontalFocusBringsTheEntryToTheLeftWithinTheScreensWidth) {
    view.SetVertical(false);
    view.SetHorizontal(true);
    Show(100, 1, {1.0f, 3.0f});
    scroller.Focus(10);
    driver.RunFrames(30);
    EXPECT_NEAR(view.ContentPosition().x, -10.0f, 1e-4f);
    EXPECT_EQ(scroller.Items().front()->CellIndex(), 10);
    EXPECT_TRUE(Consistent());
    // Near the end the target stops where the content's end meets the
    // screen's width (2 × 2.4 × 16 / 9 units), a list as wide as the screen.
    scroller.Focus(99);
    driver.RunFrames(30);
    EXPECT_NEAR(view.ContentPosition().x, 2.0f * 2.4f * 1280.0f / 720.0f - 100.0f, 1e-3f);
    EXPECT_TRUE(Consistent());
}

}  // namespace
}  // namespace qv
