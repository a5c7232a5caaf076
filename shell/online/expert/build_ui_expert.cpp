/*
 * Builds the expert screen: background, title, cleared status and a scrolling grid of map cards.
 * One template cell is built by hand and given to a UIScroller, with UIExpertList as its delegate.
 * Cell size comes from the list's own spacing, so the list component is created before anything
 * measured from it. The screen is wired together at the end and left inactive.
 */
#include "shell/online/expert/build_ui_expert.h"

#include "engine/scene/scene_object.h"
#include "online/preview/build_map_viewer.h"
#include "online/preview/map_viewer.h"
#include "shell/online/expert/expert.h"
#include "shell/online/expert/ui_expert.h"
#include "shell/online/expert/ui_expert_list.h"
#include "shell/online/expert/ui_expert_list_item.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Vec2 TitleSize{4.0f, 0.6f};
constexpr Vec2 TitlePosition{0.0f, -0.1f};
constexpr float TitleFont = 0.42f;
constexpr Vec2 StatusCaptionSize{1.6f, 0.3f};
constexpr Vec2 StatusCaptionPosition{-0.15f, -0.08f};
constexpr Vec2 StatusSize{1.6f, 0.42f};
constexpr Vec2 StatusPosition{-0.15f, -0.36f};
constexpr float StatusCaptionFont = 0.22f;
constexpr float StatusFont = 0.34f;
// Room kept for the header: the title reaches down to 0.1 + 0.6 = 0.7 and the status to 0.36 +
// 0.42 = 0.78, so the grid starts below both.
constexpr float TopHeight = 0.85f;
constexpr float BottomMargin = 0.05f;
// Side of the square preview in the viewer's own units, before PreviewScale shrinks it. It follows
// the clip's x count only, as the frame is square.
constexpr float PreviewSide = static_cast<float>(UIExpertListItem::PreviewClip.x) * MapViewer::TileSize;
// The preview is drawn smaller than the viewer's own cell size, so that the
// name and the rate fit above and below it on the card.
constexpr float PreviewScale = 0.72f;
constexpr Vec2 StripSize{1.12f, 0.2f};
constexpr Vec2 NamePosition{0.0f, -0.03f};
// The name strip covers 0.03 to 0.23 below the card's top edge, so the preview starts just under
// it at 0.24. Changing the strip's height or place means moving this too.
constexpr Vec2 PreviewPosition{0.0f, -0.24f};
constexpr Vec2 RatePosition{0.0f, 0.02f};
constexpr Color CardColor{0.2f, 0.19f, 0.32f, 1.0f};
constexpr Color CardPressed{0.14f, 0.13f, 0.23f, 1.0f};
constexpr Color CoverColor{0.06f, 0.05f, 0.12f, 0.6f};
constexpr Color StripColor{0.1f, 0.09f, 0.16f, 0.75f};
constexpr float NameFont = 0.15f;
constexpr float RateFont = 0.17f;
constexpr Color RateColor{1.0f, 0.9f, 0.3f, 1.0f};
constexpr Vec2 TickSize{0.34f, 0.34f};
constexpr Vec2 TickPosition{0.0f, 0.0f};
constexpr float TickInset = 0.06f;

// A strip of the card holding one line of text, named `name`.
Label& Strip(SceneObject& card, const SpriteAtlas* atlas, const char* strip, const char* name, Vec2 anchor, Vec2 position,
             float font) {
    SceneObject& shade = WidgetParts::Pinned(card, strip, anchor, StripSize, position);
    // Decoration on the card ignores hits, so that a tap landing on it still reaches the card's
    // button.
    shade.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(shade, atlas, "White").SetColor(StripColor);
    SceneObject& text = WidgetParts::Control(shade, name);
    text.GetComponent<RectLayout>()->SetStretch();
    Label& label = text.AddComponent<Label>();
    label.SetFontSize(font);
    // The strip is only 0.2 high, so a long name must not break into a second line.
    label.SetWrap(false);
    return label;
}

// A cell is the card's base size plus one full spacing; ExpertCell takes the spacing off again as
// margins around the card.
Vec2 CellSize(const UIExpertList& list) { return list.Spacing() + UIExpertList::CellBase; }

// Builds the template cell: an outer cell that sets the grid pitch, and inside it the card with
// name, preview and clear rate. Parts that carry a UIExpertListItem name constant must keep it, as
// those constants are the shared names between this layout and the item.
SceneObject& ExpertCell(SceneObject& content, const SpriteAtlas* atlas, Vec2 size, Vec2 spacing) {
    SceneObject& cell = WidgetParts::Control(content, "ExpertCellTemplate");
    cell.GetComponent<RectLayout>()->SetPinned(Vec2{0.0f, 1.0f}, size);

    // The card takes the taps and shows the focus; the spacing is around it.
    SceneObject& card = WidgetParts::Control(cell, "ExpertCard");
    // Half the spacing on each side gives neighbouring cards one whole spacing between them, while
    // the cells themselves touch.
    card.GetComponent<RectLayout>()->SetStretch(0.5f * spacing.x, 0.5f * spacing.y, 0.5f * spacing.x, 0.5f * spacing.y);
    WidgetParts::Sprite(card, atlas, "White").SetColor(CardColor);
    Button& button = card.AddComponent<Button>();
    SelectableLook look;
    // The normal colour repeats the sprite's own, so the card looks the same before and after the
    // button applies its look.
    look.normal = CardColor;
    look.focused = CardColor;  // the focus ring shows the focus
    look.pressed = CardPressed;
    button.SetLook(look);
    FocusFrame::Add(card, atlas);

    Strip(card, atlas, "ExpertNameStrip", UIExpertListItem::PartNumber, Vec2{0.5f, 1.0f}, NamePosition, NameFont);

    SceneObject& frame = WidgetParts::Pinned(card, "ExpertPreviewFrame", Vec2{0.5f, 1.0f}, Vec2{PreviewSide, PreviewSide},
                                             PreviewPosition);
    // Scaling the frame shrinks everything inside it together: viewer, cover and tick. Sizes given
    // to those children are therefore in unscaled units, and the tick's 0.34 shows as about 0.24.
    frame.SetLocalScale(Vec2{PreviewScale, PreviewScale});
    frame.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    // The image has zero alpha, so the frame shows no colour of its own, while the mask keeps the
    // map within the square.
    frame.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    frame.AddComponent<Mask>();
    MapViewer& viewer = BuildMapViewer(frame, atlas);
    // The viewer is built elsewhere, so its object is renamed here to the part name the item uses.
    viewer.Object().SetName(UIExpertListItem::PartViewer);
    viewer.Object().GetComponent<RectLayout>()->SetHit(HitMode::Ignore);

    // Over a map not yet cleared: a shade; over a cleared one: the tick.
    SceneObject& cover = WidgetParts::Control(frame, UIExpertListItem::PartCover);
    cover.GetComponent<RectLayout>()->SetStretch();
    cover.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(cover, atlas, "White").SetColor(CoverColor);
    SceneObject& tick = WidgetParts::Pinned(frame, UIExpertListItem::PartCleared, Vec2{1.0f, 1.0f}, TickSize, TickPosition);
    tick.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(tick, atlas, "ButtonCircleGreen");
    SceneObject& check = WidgetParts::Control(tick, "ExpertClearedIcon");
    // The inset leaves 0.34 - 2 * 0.06 = 0.22 for the check mark inside the green circle.
    check.GetComponent<RectLayout>()->SetStretch(TickInset, TickInset, TickInset, TickInset);
    check.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(check, atlas, "IconCheck");

    Label& rate = Strip(card, atlas, "ExpertClearRateStrip", UIExpertListItem::PartClearRate, Vec2{0.5f, 0.0f}, RatePosition,
                        RateFont);
    rate.SetColor(RateColor);

    // The item component goes on last, when all the parts it works with are in place under the
    // cell.
    cell.AddComponent<UIExpertListItem>();
    return cell;
}

}  // namespace

// Creates the whole screen under the parent and returns its component. The object starts inactive,
// so the caller has to activate it to show it.
UIExpert& BuildUIExpert(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& root = WidgetParts::Control(parent, "Expert");
    root.GetComponent<RectLayout>()->SetStretch();
    UIExpert& scene = root.AddComponent<UIExpert>();

    // Added as the first child so that the rest of the screen lies over it; it ignores hits
    // because it covers the full area.
    SceneObject& back = WidgetParts::Control(root, "ExpertBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    back.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(back, atlas, "Background");

    SceneObject& title = WidgetParts::Pinned(root, "ExpertTitle", Vec2{0.5f, 1.0f}, TitleSize, TitlePosition);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "Expert", TitleFont).SetColor(TitleColor);

    SceneObject& caption = WidgetParts::Pinned(root, "ExpertStatusCaption", Vec2{1.0f, 1.0f}, StatusCaptionSize,
                                               StatusCaptionPosition);
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", "ExpertCleared", StatusCaptionFont);
    SceneObject& status = WidgetParts::Pinned(root, "ExpertStatus", Vec2{1.0f, 1.0f}, StatusSize, StatusPosition);
    // A plain label, not a localized one, because the list fills in its text through SetStatus.
    Label& statusText = status.AddComponent<Label>();
    statusText.SetFontSize(StatusFont);
    statusText.SetColor(TitleColor);

    // The grid: six columns wide, from under the title to the bottom edge.
    SceneObject& view = WidgetParts::Control(root, "ExpertList");
    UIExpertList& list = view.AddComponent<UIExpertList>();
    const Vec2 cell = CellSize(list);
    RectLayout& viewRect = *view.GetComponent<RectLayout>();
    viewRect.SetAnchorMin(Vec2{0.5f, 0.0f});
    viewRect.SetAnchorMax(Vec2{0.5f, 1.0f});
    viewRect.SetPivot(Vec2{0.5f, 0.0f});
    // The x anchors coincide, so x is the real width. The y anchors span the parent, so y is added
    // to its height: a parent 5 high gives 5 - 0.9 = 4.1, from 0.05 above the bottom to 0.85 below
    // the top.
    viewRect.SetSizeDelta(Vec2{UIExpertList::ColumnCount * cell.x, -(TopHeight + BottomMargin)});
    viewRect.SetPosition(Vec2{0.0f, BottomMargin});
    view.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    view.AddComponent<Mask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    SceneObject& content = WidgetParts::Control(view, "Content");
    RectLayout& contentRect = *content.GetComponent<RectLayout>();
    // Content hangs from the view's top-left corner, matching the cell's own pinning, so rows run
    // downwards from there.
    contentRect.SetAnchor(Vec2{0.0f, 1.0f});
    contentRect.SetPivot(Vec2{0.0f, 1.0f});
    // All columns wide but just one row high to begin with, enough for the template cell.
    contentRect.SetSizeDelta(Vec2{UIExpertList::ColumnCount * cell.x, cell.y});
    SceneObject& templateCell = ExpertCell(content, atlas, cell, list.Spacing());

    // The template and the delegate are both set before the screen's Setup receives the list, so
    // the list is fully connected by then.
    UIScroller& scroller = view.AddComponent<UIScroller>();
    scroller.SetTemplate(&templateCell);
    scroller.SetDelegate(&list);
    list.SetStatus(&statusText);
    scene.Setup(Expert::Make(env.server), &list);
    // Done last, so that all components are added while the object is still active.
    root.SetActive(false);
    return scene;
}

}  // namespace qv
