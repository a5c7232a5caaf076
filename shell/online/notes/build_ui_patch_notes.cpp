/*
 * Builds the patch notes window: a dark panel with a title, a vertically scrolling text and a
 * close cross, driven by a UIPatchNotes component. The widgets come first because that component
 * is given the label and the content rectangle they create. The window is then hidden, the route
 * that opens it on demand is set in the environment, and TryShow is started last.
 */
#include "shell/online/notes/build_ui_patch_notes.h"

#include "engine/scene/scene_object.h"
#include "shell/online/notes/ui_patch_notes.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_close_button.h"
#include "ui/nav/ui_close_button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

// The sizes depend on one another. The view starts 0.25 above the panel's bottom and is 3.2 high,
// so it ends at 3.45; the title, centred 0.45 below the top of 4.3, reaches down to 3.575.
// Changing one height means checking that gap of 0.125.
constexpr Vec2 PanelSize{7.0f, 4.3f};
constexpr Vec2 TitleSize{6.0f, 0.55f};
constexpr float TitleFromTop = 0.45f;
constexpr float TitleFont = 0.34f;
constexpr Vec2 ViewSize{6.4f, 3.2f};
constexpr float ViewFromBottom = 0.25f;
constexpr float TextMargin = 0.2f;
constexpr float TextFont = 0.24f;
constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};

}  // namespace

UIPatchNotes& BuildUIPatchNotes(SceneObject& parent, ShellEnvironment& env, PatchNotes* notes) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& window = WidgetParts::Pinned(parent, "PatchNotes", Vec2{0.5f, 0.5f}, PanelSize);
    WidgetParts::Sprite(window, atlas, "PanelDark", true);

    SceneObject& title =
        WidgetParts::Pinned(window, "PatchNotesTitle", Vec2{0.5f, 1.0f}, TitleSize, Vec2{0.0f, -TitleFromTop});
    title.GetComponent<RectLayout>()->SetPivot(Vec2{0.5f, 0.5f});
    WidgetParts::LocalizedLabel(title, Localize::Default(), "Title", "PatchNotes", TitleFont).SetColor(TitleColor);

    SceneObject& view = WidgetParts::Pinned(window, "PatchNotesView", Vec2{0.5f, 0.0f}, ViewSize, Vec2{0.0f, ViewFromBottom});
    RectLayout& viewRect = *view.GetComponent<RectLayout>();
    viewRect.SetPivot(Vec2{0.5f, 0.0f});
    view.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    view.AddComponent<Mask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    SceneObject& content = WidgetParts::Control(view, "Content");
    RectLayout& contentRect = *content.GetComponent<RectLayout>();
    // Anchor and pivot are both the top left corner, so a taller content grows downwards and its
    // first line stays at the top of the view.
    contentRect.SetAnchor(Vec2{0.0f, 1.0f});
    contentRect.SetPivot(Vec2{0.0f, 1.0f});
    contentRect.SetPosition(Vec2{TextMargin, 0.0f});
    contentRect.SetSizeDelta(Vec2{ViewSize.x - 2.0f * TextMargin, ViewSize.y});
    SceneObject& text = WidgetParts::Control(content, "PatchNotesText");
    text.GetComponent<RectLayout>()->SetStretch();
    Label& label = text.AddComponent<Label>();
    label.SetFontSize(TextFont);
    label.SetAlign(TextAlign::Left, TextVerticalAlign::Top);

    // The close cross, from the interface atlas's icons.
    UICloseButton& close = BuildUICloseButton(window, atlas);
    close.Object().GetComponent<RectLayout>()->SetPinned(Vec2{1.0f, 1.0f}, Vec2{0.55f, 0.55f}, Vec2{-0.2f, -0.2f});
    close.Object().GetComponent<Image>()->SetSpriteName("IconClose");

    UIPatchNotes& patchNotes = window.AddComponent<UIPatchNotes>();
    UIPatchNotes::Parts parts;
    parts.text = &label;
    // This is the content's rectangle, not the label's own; the label is stretched over it and
    // follows its size.
    parts.textRect = &contentRect;
    patchNotes.SetParts(parts);
    patchNotes.SetNotes(notes);
    // Hidden before TryShow starts, since doing it afterwards could close a window that TryShow
    // had just opened.
    window.SetActive(false);

    UIPatchNotes* shown = &patchNotes;
    // The route holds a plain pointer, so it may be called only while the window exists. Building
    // a second window makes the route open that one instead.
    env.routes.openPatchNotes = [shown] { shown->Show(true); };
    patchNotes.TryShow().Forget();
    return patchNotes;
}

}  // namespace qv
