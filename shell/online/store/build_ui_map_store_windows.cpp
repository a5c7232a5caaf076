/*
 * Builds the map store's popup windows in code: objects, captions, places and click handlers, with
 * the behaviour left to the UI components. Small helpers make the pieces on one pattern: a
 * stretched window that ignores taps, a centred panel in it, then titles, buttons, fields and
 * groups placed on the panel. A builder puts the component on the window, and the handlers of the
 * buttons call it by reference. Where a component needs its widgets, they are collected first and
 * handed over through Setup or SetParts. Switching the window off is the last step, so it starts
 * hidden.
 */
#include "shell/online/store/build_ui_map_store_windows.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/scene/scene_object.h"
#include "online/preview/build_map_viewer.h"
#include "shell/online/store/map_records.h"
#include "shell/online/store/ui_map_report.h"
#include "shell/online/store/ui_map_store_rate.h"
#include "shell/online/store/ui_map_store_search.h"
#include "shell/online/store/ui_map_viewer.h"
#include "shell/online/store/ui_upload_map.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr float TitleFont = 0.3f;
constexpr float ButtonFont = 0.22f;
constexpr float TextFont = 0.2f;
constexpr Vec2 ButtonSize{1.0f, 0.5f};
// A button's top lies 0.17 + 0.5 = 0.67 above the panel's bottom edge, 0.1 short of the preview,
// which begins at ViewerBottom. Raising this or the button height by more than that puts buttons
// over the preview.
constexpr float ButtonBottom = 0.17f;
constexpr float FieldFont = 0.26f;
// The 1.35 is ViewerTop + ViewerBottom (0.58 + 0.77), the strips above and below the preview, so
// 15 * 0.16 = 2.4 is left for the preview itself. Changing a strip without this sum changes the
// preview's height.
constexpr float ViewerHeight = 15 * 0.16f + 1.35f;
constexpr float ViewerTop = 0.58f;
constexpr float ViewerBottom = 0.77f;
// The corner buttons over the title strip (Report, Times).
constexpr Vec2 CornerSize{0.95f, 0.56f};
// The corner buttons end 0.02 + 0.56 = 0.58 below the panel's top, which equals ViewerTop, so they
// fill the strip without covering the preview.
constexpr float CornerTop = 0.02f;
// The board page: its header, five rows per column, the player's own line.
constexpr float BoardHeader = 0.32f;
constexpr float BoardRow = 0.31f;
constexpr float BoardFont = 0.21f;
constexpr int BoardRowsPerColumn = 5;
// Must not exceed two columns of BoardRowsPerColumn: the page has x positions for two, so an index
// of 10 would land on the row of index 5.
constexpr int BoardRows = 10;

// Covers the whole parent but ignores hits, so the empty area beside the panel does not swallow
// taps. A window that has to catch them needs a child for it, as the rating window has.
SceneObject& Window(SceneObject& parent, const char* name) {
    SceneObject& window = WidgetParts::Control(parent, name);
    window.GetComponent<RectLayout>()->SetStretch();
    window.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    return window;
}

// Centred by its anchor, with a size that does not follow the window's. Controls go under the
// returned panel, so switching off the window takes them away too.
SceneObject& Panel(SceneObject& window, const std::string& name, const SpriteAtlas* atlas, Vec2 size) {
    SceneObject& panel = WidgetParts::Pinned(window, name, Vec2{0.5f, 0.5f}, size);
    WidgetParts::Sprite(panel, atlas, "PanelDark", true);
    return panel;
}

// Leaves the label without text: the viewer and the search window get it in their parts, while
// windows with a fixed title use LocalizedLabel instead.
Label& Title(SceneObject& panel, const std::string& name, float width) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{0.5f, 1.0f}, Vec2{width, 0.45f}, Vec2{0.0f, -0.3f});
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(TitleFont);
    label.SetWrap(false);
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    return label;
}

// A captioned button at the bottom of `group`, `x` from the anchor side.
UIButton& BottomButton(SceneObject& group, const char* name, const SpriteAtlas* atlas, const char* sprite,
                       std::string_view category, std::string_view key, float anchorX, float x) {
    SceneObject& o = WidgetParts::Pinned(group, name, Vec2{anchorX, 0.0f}, ButtonSize, Vec2{x, ButtonBottom});
    // The pivot takes the same side as the anchor, so `x` is the gap between the group's edge and
    // the button's: 0.12 at anchorX 0, or -0.12 at anchorX 1, leaves 0.12 free. At anchorX 0.5 it
    // is the offset between the centres.
    o.GetComponent<RectLayout>()->SetPivot(Vec2{anchorX, 0.0f});
    return WidgetParts::CaptionButton(o, atlas, sprite, category, key, ButtonFont);
}

// A group over the whole panel that only its controls make tappable.
SceneObject& Group(SceneObject& panel, const char* name) {
    SceneObject& o = WidgetParts::Control(panel, name);
    o.GetComponent<RectLayout>()->SetStretch();
    // A group is as large as the panel, so if it took hits it could catch taps meant for the
    // controls of the other groups.
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    return o;
}

// Takes any anchor despite its name: the viewer's hidden notice uses it at the panel's top. The
// text stays empty, and the label reaches the viewer through its parts.
Label& BottomText(SceneObject& group, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
    SceneObject& o = WidgetParts::Pinned(group, name, anchor, size, position);
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(TextFont);
    label.SetWrap(false);
    return label;
}

TextInput& Field(SceneObject& panel, const char* name, const SpriteAtlas* atlas, ShellEnvironment& env, Vec2 size,
                 Vec2 position, std::string_view hintCategory, std::string_view hintKey) {
    SceneObject& field = WidgetParts::Pinned(panel, name, Vec2{0.5f, 0.5f}, size, position);
    TextInput& input = WidgetParts::TextField(field, atlas, hintCategory, hintKey, FieldFont);
    // Clipboard and host both come from the environment; a text field built without this helper
    // has to be given them as well.
    input.SetClipboard(env.clipboard);
    input.SetHost(env.textInput);
    return input;
}

// A control across [x0, x1] of the parent's width, `height` high, its top
// `top` below the parent's top edge.
SceneObject& Span(SceneObject& parent, const std::string& name, float x0, float x1, float top, float height) {
    SceneObject& o = WidgetParts::Control(parent, name);
    RectLayout& r = *o.GetComponent<RectLayout>();
    // Both anchors lie on the parent's top edge, so a size delta of 0 in x means exactly the width
    // between them. The control widens with the parent while its height stays absolute: 0.04 to
    // 0.33 is 29% of whatever width the parent has.
    r.SetAnchorMin(Vec2{x0, 1.0f});
    r.SetAnchorMax(Vec2{x1, 1.0f});
    r.SetPivot(Vec2{0.5f, 1.0f});
    r.SetSizeDelta(Vec2{0.0f, height});
    r.SetPosition(Vec2{0.0f, -top});
    r.SetHit(HitMode::Ignore);
    return o;
}

// Inherits the ignored hits from Span, so a tap on a board row goes to the page behind it.
Label& SpanText(SceneObject& parent, const std::string& name, float x0, float x1, float top, float height,
                TextAlign align) {
    SceneObject& o = Span(parent, name, x0, x1, top, height);
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(BoardFont);
    label.SetWrap(false);
    label.SetAlign(align);
    return label;
}

UIButton& CornerButton(SceneObject& panel, const char* name, const SpriteAtlas* atlas, const char* sprite,
                       std::string_view key, float anchorX, float x) {
    SceneObject& o = WidgetParts::Pinned(panel, name, Vec2{anchorX, 1.0f}, CornerSize, Vec2{x, -CornerTop});
    // As in BottomButton the pivot follows the anchor, here in the top corner, so `x` and
    // CornerTop are the gaps between the panel's corner and the button's.
    o.GetComponent<RectLayout>()->SetPivot(Vec2{anchorX, 1.0f});
    return WidgetParts::CaptionButton(o, atlas, sprite, "UI", key, ButtonFont);
}

// The board of best times over the preview area, switched off.
void BuildTimesPage(SceneObject& panel, const SpriteAtlas* atlas, UIMapViewer& viewer, UIMapViewer::Parts& parts) {
    SceneObject& page = WidgetParts::Control(panel, "MapViewerTimes");
    const float side = UIMapViewer::DefaultBoardSize.x / 2.0f;
    // The same insets as the preview board in BuildUIMapViewer, so the page covers it exactly;
    // change both together.
    page.GetComponent<RectLayout>()->SetStretch(side, ViewerBottom, side, ViewerTop);
    WidgetParts::Sprite(page, atlas, "PanelDark", true);
    // A tap on the page (off its buttons) goes back to the preview.
    page.AddComponent<UIButton>().OnClick.Add([&viewer] { viewer.OnClickTimes(); });
    SceneObject& header = Span(page, "MapViewerTimesTitle", 0.0f, 1.0f, 0.04f, BoardHeader);
    Label& title = WidgetParts::LocalizedLabel(header, Localize::Default(), "UI", "BoardTimes", BoardFont + 0.02f);
    title.SetColor(Color{1.0f, 0.85f, 0.4f, 1.0f});
    for (int i = 0; i < BoardRows; ++i) {
        // Fills the left column downwards before the right one. Index 7 gives column 1, so x0 =
        // 0.54, split = 0.83 and x1 = 0.96; 7 % 5 = 2 then gives top = 0.04 + 0.32 + 2 * 0.31 =
        // 0.98.
        const int column = i / BoardRowsPerColumn;
        // Rank and nickname, then the time right-aligned in its own room.
        const float x0 = column == 0 ? 0.04f : 0.54f;
        const float x1 = column == 0 ? 0.46f : 0.96f;
        const float split = x0 + 0.29f;
        const float top = 0.04f + BoardHeader + static_cast<float>(i % BoardRowsPerColumn) * BoardRow;
        const std::string row = std::to_string(i);
        // Name and time are pushed in the same pass, so one index means the same board line in
        // rowNames and rowTimes.
        parts.rowNames.push_back(&SpanText(page, "MapViewerTimesName" + row, x0, split, top, BoardRow, TextAlign::Left));
        parts.rowTimes.push_back(&SpanText(page, "MapViewerTimesTime" + row, split, x1, top, BoardRow, TextAlign::Right));
    }
    // Takes the space of the second and third rows (top 0.67, height 0.62) across both columns, so
    // the note and a filled board would overlap if shown together.
    parts.boardNote = &SpanText(page, "MapViewerTimesNote", 0.03f, 0.97f, 0.04f + BoardHeader + BoardRow, BoardRow * 2.0f,
                                TextAlign::Center);
    // SpanText turns wrapping off for the rows; the note has the height of two rows and may use
    // both.
    parts.boardNote->SetWrap(true);
    parts.boardNote->SetColor(Color{0.8f, 0.8f, 0.85f, 1.0f});
    // The player's own best at the bottom left, the route to watch at the right.
    SceneObject& mine = WidgetParts::Pinned(page, "MapViewerTimesMine", Vec2{0.0f, 0.0f}, Vec2{2.4f, 0.5f}, Vec2{0.2f, 0.04f});
    mine.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.0f});
    mine.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    parts.mine = &mine.AddComponent<Label>();
    parts.mine->SetFontSize(BoardFont);
    parts.mine->SetWrap(false);
    parts.mine->SetAlign(TextAlign::Left);
    parts.mine->SetColor(Color{0.55f, 0.9f, 1.0f, 1.0f});
    SceneObject& watch = WidgetParts::Pinned(page, "MapViewerWatch", Vec2{1.0f, 0.0f}, CornerSize, Vec2{-0.06f, 0.04f});
    watch.GetComponent<RectLayout>()->SetPivot(Vec2{1.0f, 0.0f});
    WidgetParts::CaptionButton(watch, atlas, "ButtonGreen", "UI", "BoardWatch", ButtonFont).OnClick.Add([&viewer] {
        viewer.OnClickWatch();
    });
    // The object goes into the parts, not its UIButton, so that the button can be switched on and
    // off as a whole.
    parts.watchButton = &watch;
    parts.timesPage = &page;
    page.SetActive(false);
}

}  // namespace

// The component gets neither widgets nor environment here; `env` only supplies the atlas, and the
// buttons reach the component through their handlers.
UIMapReport& BuildUIMapReport(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = Window(parent, "MapReport");
    UIMapReport& report = window.AddComponent<UIMapReport>();
    constexpr Vec2 size{4.2f, 3.0f};
    SceneObject& panel = Panel(window, "MapReportPanel", atlas, size);
    SceneObject& title = WidgetParts::Pinned(panel, "MapReportTitle", Vec2{0.5f, 1.0f}, Vec2{size.x - 0.3f, 0.45f},
                                             Vec2{0.0f, -0.3f});
    title.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "ReportTitle", TitleFont);
    // Two rows of two reasons, cancel under them.
    constexpr Vec2 reasonSize{1.8f, 0.56f};
    for (size_t i = 0; i < std::size(ReportReasons); ++i) {
        // One word serves as part of the object's name, as part of the caption key and as the
        // value given to OnClickReason. Renaming a reason therefore also needs a caption under the
        // new key.
        const std::string reason(ReportReasons[i]);
        // The places suffice for four reasons: index 0 goes to (-0.95, 0.3), index 3 to (0.95,
        // -0.34). A fifth entry in ReportReasons would get the place of index 2 and cover it.
        const float x = i % 2 == 0 ? -0.95f : 0.95f;
        const float y = i < 2 ? 0.3f : -0.34f;
        SceneObject& o = WidgetParts::Pinned(panel, "MapReport" + reason, Vec2{0.5f, 0.5f}, reasonSize, Vec2{x, y});
        WidgetParts::CaptionButton(o, atlas, "ButtonOrange", "UI", "Report" + reason, ButtonFont).OnClick.Add(
            [&report, reason] { report.OnClickReason(reason); });
    }
    SceneObject& cancel = WidgetParts::Pinned(panel, "MapReportCancel", Vec2{0.5f, 0.0f}, Vec2{1.8f, 0.56f},
                                              Vec2{0.0f, ButtonBottom});
    cancel.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.0f});
    WidgetParts::CaptionButton(cancel, atlas, "ButtonGray", "Button", "Cancel", ButtonFont).OnClick.Add([&report] {
        report.Hide();
    });
    window.SetActive(false);
    return report;
}

UIMapViewer& BuildUIMapViewer(SceneObject& parent, ShellEnvironment& env, MapStore& store) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = Window(parent, "MapViewer");
    UIMapViewer& viewer = window.AddComponent<UIMapViewer>();
    // The component has to exist before the panel, since it supplies the panel's width.
    const float width = viewer.WidthFor(0);
    SceneObject& panel = Panel(window, "MapViewerPanel", atlas, Vec2{width, ViewerHeight});

    UIMapViewer::Parts parts;
    // The viewer gets the panel's rect as its frame. Title, groups, preview and board page are
    // anchored to the panel's edges, so they follow when its width changes.
    parts.frame = panel.GetComponent<RectLayout>();
    parts.title = &Title(panel, "MapViewerTitle", width - 0.3f);
    // Close under the panel's top edge: the preview starts right below;
    // between the corner buttons, as wide as the panel lets it be.
    {
        RectLayout& r = *parts.title->Object().GetComponent<RectLayout>();
        r.SetAnchorMin(Vec2{0.0f, 1.0f});
        r.SetAnchorMax(Vec2{1.0f, 1.0f});
        // Each side gives up 0.95 + 0.12 = 1.07, while a corner button reaches 0.08 + 0.95 = 1.03
        // inwards, so 0.04 stays free between them. This replaces the fixed width that Title set.
        r.SetSizeDelta(Vec2{-2.0f * (CornerSize.x + 0.12f), 0.45f});
        r.SetPosition(Vec2{0.0f, -0.18f});
    }
    SceneObject& board = WidgetParts::Control(panel, "MapViewerBoard");
    const float side = UIMapViewer::DefaultBoardSize.x / 2.0f;
    board.GetComponent<RectLayout>()->SetStretch(side, ViewerBottom, side, ViewerTop);
    board.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    parts.mapViewer = &BuildMapViewer(board, atlas);

    // Play here and Load further down take the same place at the bottom right, so one would cover
    // the other if both groups were on. Separate groups let each be switched as a whole.
    SceneObject& play = Group(panel, "MapViewerPlayMenu");
    BottomButton(play, "MapViewerPlay", atlas, "ButtonGreen", "UI", "Play", 1.0f, -0.12f).OnClick.Add([&viewer] {
        viewer.OnClickPlay();
    });
    parts.playMenu = &play;

    SceneObject& common = Group(panel, "MapViewerCommonMenu");
    // Like and its cancel button share one place, so they have to be shown in turn; both objects
    // go into the parts for that.
    UIButton& like = BottomButton(common, "MapViewerLike", atlas, "ButtonOrange", "UI", "StoreLike", 0.0f, 0.12f);
    like.OnClick.Add([&viewer] { viewer.OnClickLike(); });
    UIButton& unlike = BottomButton(common, "MapViewerLikeCancel", atlas, "ButtonGray", "UI", "StoreLikeCancel", 0.0f, 0.12f);
    unlike.OnClick.Add([&viewer] { viewer.OnClickLikeCancel(); });
    parts.commonMenu = &common;
    parts.likeButton = &like.Object();
    parts.likeCancelButton = &unlike.Object();

    SceneObject& mine = Group(panel, "MapViewerMyMenu");
    BottomButton(mine, "MapViewerDelete", atlas, "ButtonRed", "UI", "StoreDelete", 0.0f, 0.12f).OnClick.Add([&viewer] {
        viewer.OnClickDelete();
    });
    // Delete ends at 0.12 + 1.0 = 1.12, so Copy starts at 1.18, after a gap of 0.06. Delete itself
    // lies where the common group has Like.
    BottomButton(mine, "MapViewerCopy", atlas, "ButtonBlue", "UI", "StoreCopy", 0.0f, 0.12f + ButtonSize.x + 0.06f)
        .OnClick.Add([&viewer] { viewer.OnClickCopy(); });
    parts.myMenu = &mine;
    // The like count hangs on the panel, not on the group above, so switching off
    // "MapViewerMyMenu" does not hide it.
    parts.likeText = &BottomText(panel, "MapViewerLikes", Vec2{0.5f, 0.0f}, Vec2{0.8f, 0.4f}, Vec2{0.45f, 0.42f});
    parts.hiddenText = &BottomText(panel, "MapViewerHidden", Vec2{0.5f, 1.0f}, Vec2{width - 0.3f, 0.3f},
                                   Vec2{0.0f, -0.62f});
    parts.hiddenText->SetColor(Color{1.0f, 0.55f, 0.45f, 1.0f});

    // These three figures run along the bottom from the left, over the places of Like, Delete and
    // Copy, so this group does not fit beside those buttons.
    SceneObject& expert = Group(panel, "MapViewerExpertMenu");
    parts.clearRate = &BottomText(expert, "MapViewerClearRate", Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.4f}, Vec2{0.62f, 0.42f});
    parts.clearCount = &BottomText(expert, "MapViewerClearCount", Vec2{0.0f, 0.0f}, Vec2{0.8f, 0.4f}, Vec2{1.55f, 0.42f});
    parts.playCount = &BottomText(expert, "MapViewerPlayCount", Vec2{0.0f, 0.0f}, Vec2{0.8f, 0.4f}, Vec2{2.3f, 0.42f});
    parts.expertMenu = &expert;

    // Adds the board's widgets to `parts`, so it has to run before Setup.
    BuildTimesPage(panel, atlas, viewer, parts);
    UIButton& times = CornerButton(panel, "MapViewerTimesButton", atlas, "ButtonBlue", "StoreTimes", 1.0f, -0.08f);
    times.OnClick.Add([&viewer] { viewer.OnClickTimes(); });
    parts.timesButton = &times.Object();
    UIButton& report = CornerButton(panel, "MapViewerReport", atlas, "ButtonGray", "StoreReport", 0.0f, 0.08f);
    report.OnClick.Add([&viewer] { viewer.OnClickReport(); });
    parts.reportButton = &report.Object();

    SceneObject& load = Group(panel, "MapViewerLoadMenu");
    BottomButton(load, "MapViewerLoad", atlas, "ButtonGreen", "UI", "StoreLoad", 1.0f, -0.12f).OnClick.Add([&viewer] {
        viewer.OnClickLoad();
    });
    parts.loadMenu = &load;

    // The report window above the viewer.
    parts.reportWindow = &BuildUIMapReport(parent, env);
    // Every widget has to be in `parts` by now, the report window included, as this call hands
    // them to the viewer.
    viewer.Setup(env, store, parts);
    window.SetActive(false);
    return viewer;
}

UIMapStoreSearch& BuildUIMapStoreSearch(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = Window(parent, "MapStoreSearch");
    constexpr Vec2 size{4.2f, 2.1f};
    SceneObject& panel = Panel(window, "MapStoreSearchPanel", atlas, size);
    UIMapStoreSearch& search = window.AddComponent<UIMapStoreSearch>();
    UIMapStoreSearch::Parts parts;
    parts.title = &Title(panel, "MapStoreSearchTitle", size.x - 0.3f);
    parts.inputField = &Field(panel, "MapStoreSearchInput", atlas, env, Vec2{size.x - 0.5f, 0.55f}, Vec2{0.0f, 0.1f},
                              "Title", "SearchMap");
    parts.inputField->SetCharacterLimit(30);
    // Enter and the search button end in the same call. The submitted text is dropped here, so the
    // search depends on the input field handed over in the parts.
    parts.inputField->OnSubmit.Add([&search](const std::string&) { search.OnClickSearch(); });
    SceneObject& go = WidgetParts::Pinned(panel, "MapStoreSearchGo", Vec2{0.5f, 0.0f}, ButtonSize, Vec2{0.0f, ButtonBottom});
    go.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.0f});
    WidgetParts::CaptionButton(go, atlas, "ButtonGreen", "Button", "Search", ButtonFont).OnClick.Add([&search] {
        search.OnClickSearch();
    });
    search.SetParts(parts);
    window.SetActive(false);
    return search;
}

UIMapStoreRate& BuildUIMapStoreRate(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = Window(parent, "MapStoreRate");
    UIMapStoreRate& rate = window.AddComponent<UIMapStoreRate>();
    // Every tap off the stars lands on the backdrop and closes the window.
    SceneObject& dismiss = WidgetParts::Control(window, "MapStoreRateDismiss");
    dismiss.GetComponent<RectLayout>()->SetStretch();
    // Fully transparent, so the backdrop covers the window without being seen.
    dismiss.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    // Backdrop and stars share one handler that tells them apart by name, so the strings passed
    // here have to match what OnClick expects.
    dismiss.AddComponent<UIButton>().OnClick.Add([&rate] { rate.OnClick("MapStoreRateDismiss"); });
    constexpr Vec2 size{4.2f, 1.7f};
    SceneObject& panel = Panel(window, "MapStoreRatePanel", atlas, size);
    // Otherwise the panel would catch the taps between the stars and keep them from the backdrop.
    panel.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    SceneObject& title = WidgetParts::Pinned(panel, "MapStoreRateTitle", Vec2{0.5f, 1.0f}, Vec2{size.x - 0.3f, 0.45f},
                                             Vec2{0.0f, -0.35f});
    title.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "StoreRate", TitleFont);
    for (int i = 1; i <= 5; ++i) {
        const std::string name = std::to_string(i);
        // Centres lie 0.72 apart around star 3, so star 1 is at -1.44 and star 5 at 1.44; with a
        // width of 0.62 a gap of 0.1 stays between neighbours.
        SceneObject& star = WidgetParts::Pinned(panel, name, Vec2{0.5f, 0.0f}, Vec2{0.62f, 0.62f},
                                                Vec2{static_cast<float>(i - 3) * 0.72f, 0.3f});
        WidgetParts::Sprite(star, atlas, "WorldStarFill");
        star.AddComponent<UIButton>().OnClick.Add([&rate, name] { rate.OnClick(name); });
    }
    window.SetActive(false);
    return rate;
}

UIUploadMap& BuildUIUploadMap(SceneObject& parent, ShellEnvironment& env, MapStore& store,
                              std::function<std::string()> lastPlayedData) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = Window(parent, "UploadMap");
    constexpr Vec2 size{4.2f, 2.1f};
    SceneObject& panel = Panel(window, "UploadMapPanel", atlas, size);
    UIUploadMap& upload = window.AddComponent<UIUploadMap>();
    SceneObject& title = WidgetParts::Pinned(panel, "UploadMapTitle", Vec2{0.5f, 1.0f}, Vec2{size.x - 0.3f, 0.45f},
                                             Vec2{0.0f, -0.3f});
    title.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "Title", "UploadMap", TitleFont);
    TextInput& name = Field(panel, "UploadMapName", atlas, env, Vec2{size.x - 0.5f, 0.55f}, Vec2{0.0f, 0.1f},
                            "Message", "InputMapName");
    // Room past the longest name, so that a name too long is told, not cut.
    name.SetCharacterLimit(40);
    // Centred at -0.6 and 0.6 with a width of 1.0, the two buttons leave a gap of 0.2 in the
    // middle.
    BottomButton(panel, "UploadMapOk", atlas, "ButtonGreen", "Button", "Ok", 0.5f, -0.6f).OnClick.Add([&upload] {
        // Upload returns a task; the click handler lets it run on and does not wait for its end.
        upload.Upload().Forget();
    });
    BottomButton(panel, "UploadMapCancel", atlas, "ButtonGray", "Button", "Cancel", 0.5f, 0.6f).OnClick.Add([&upload] {
        upload.Hide();
    });
    // The last play test is passed as a function, not as text, so the document can be asked for
    // after the window is built.
    upload.Setup(store, name, std::move(lastPlayedData));
    window.SetActive(false);
    return upload;
}

}  // namespace qv
