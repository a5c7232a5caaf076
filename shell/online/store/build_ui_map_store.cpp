/*
 * Builds the map store's scene under the interface root and leaves it switched off. A row of
 * category tabs ends in a search menu, and below it a masked scroll view holds one template cell
 * that the scroller works from. The category's name ties the parts together: it names the button's
 * object, forms the caption's text key and, in the search menu, is turned back into a category on
 * a click. The scene is set up last, once the list, the menu and the windows it is handed exist.
 */
#include "shell/online/store/build_ui_map_store.h"

#include <array>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "shell/online/store/build_ui_map_store_windows.h"
#include "shell/online/store/store_texts.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/online/store/ui_map_store_category_button.h"
#include "shell/online/store/ui_map_store_list.h"
#include "shell/online/store/ui_map_store_list_item.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/scroll_view.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_expandable_button.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Vec2 TitleSize{3.0f, 0.42f};
constexpr float TitleFont = 0.3f;
constexpr float TabTop = 0.8f;
constexpr Vec2 TabSize{0.9f, 0.54f};
// The distance from one tab to the next: with tabs 0.9 wide it leaves a gap of 0.06.
constexpr float TabStep = 0.96f;
constexpr float TabFont = 0.19f;
constexpr float ListTop = 1.2f;
constexpr float ListSide = 0.3f;
constexpr float ListBottom = 0.1f;
constexpr float CellFont = 0.24f;
constexpr float SmallFont = 0.18f;
constexpr Vec2 StarSize{0.22f, 0.22f};
constexpr Color AuthorColor{0.75f, 0.82f, 0.95f, 1.0f};
constexpr Color StatusColor{0.8f, 0.8f, 0.8f, 1.0f};

// The order here is the order of the row from left to right. The number of entries also sets where
// the row starts and where the search menu stands.
constexpr std::array<MapStoreCategory, 7> Tabs = {MapStoreCategory::New,    MapStoreCategory::Random,
                                                  MapStoreCategory::Plays,  MapStoreCategory::Rating,
                                                  MapStoreCategory::Auto,   MapStoreCategory::Liked,
                                                  MapStoreCategory::MyMap};

// The search menu: its fanned-out buttons pick the search categories.
class StoreSearchButton : public Cloneable<StoreSearchButton, UIExpandableButton> {
protected:
    // The clicked object's name is read back as the category, so the buttons must keep the names
    // given in BuildUIMapStore. A name that is no category, or a menu with no search interface
    // around it, makes the click do nothing.
    void OnClickButton(Button& button) override {
        if (auto* store = FindEnclosing<IUIMapStoreSearch>(Object())) {
            if (const auto category = CategoryFromName(button.Object().Name())) store->OnClickCategory(*category);
        }
    }
};

// Expects an object that already has a RectLayout. The label ignores hits, so that a press on the
// text goes to the button it lies on.
Label& PlainLabel(SceneObject& o, float font, TextAlign align, Color color = Color::White()) {
    Label& label = o.AddComponent<Label>();
    label.SetFontSize(font);
    label.SetAlign(align);
    label.SetColor(color);
    label.SetWrap(false);
    o.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    return label;
}

// A label that follows the language: the category's name.
void TabCaption(SceneObject& button, MapStoreCategory category) {
    SceneObject& caption = WidgetParts::Control(button, button.Name() + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.04f, 0.0f, 0.04f, 0.0f);
    // The key is "Store" followed by the category's name, so a category named "Rating" reads
    // "StoreRating" from the "UI" texts. A new category needs such an entry.
    std::string key = "Store";
    key.append(CategoryName(category));
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", key, TabFont).SetWrap(false);
    caption.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
}

// The object takes the category's name, by which BuildUIMapStore finds it again right after this
// call.
UIButton& Tab(SceneObject& root, const SpriteAtlas* atlas, MapStoreCategory category, Vec2 position,
              const char* sprite) {
    SceneObject& o = WidgetParts::Pinned(root, std::string(CategoryName(category)), Vec2{0.5f, 1.0f}, TabSize, position);
    WidgetParts::Sprite(o, atlas, sprite, true);
    UIButton& button = o.AddComponent<UIButton>();
    TabCaption(o, category);
    return button;
}

// Makes the template of a list entry. Its width comes wholly from the anchors, since the size
// delta is 0 there: two cells side by side take 2 * 0.495 = 0.99 of the content's width.
SceneObject& Cell(SceneObject& content, const SpriteAtlas* atlas) {
    SceneObject& cell = WidgetParts::Control(content, "StoreCell");
    RectLayout& r = *cell.GetComponent<RectLayout>();
    r.SetAnchorMin(Vec2{0.0f, 1.0f});
    r.SetAnchorMax(Vec2{0.495f, 1.0f});
    r.SetPivot(Vec2{0.0f, 1.0f});
    r.SetSizeDelta(Vec2{0.0f, UIMapStoreList::CellSize.y});
    SceneObject& plate = WidgetParts::Control(cell, "ItemPlate");
    // The insets run left, bottom, right, top, so the plate is 0.1 lower than the cell and leaves
    // a strip of 0.05 above and below.
    plate.GetComponent<RectLayout>()->SetStretch(0.0f, 0.05f, 0.0f, 0.05f);
    plate.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(plate, atlas, "PanelDark", true);
    // An image with alpha 0 draws nothing but gives the button the cell's full area; the plate,
    // labels and stars on top ignore hits, so presses reach the cell.
    cell.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    cell.AddComponent<UIButton>();

    SceneObject& title = WidgetParts::Control(cell, "ItemTitle");
    title.GetComponent<RectLayout>()->SetStretch(0.15f, 0.4f, 0.15f, 0.08f);
    PlainLabel(title, CellFont, TextAlign::Left);
    SceneObject& author = WidgetParts::Control(cell, "ItemAuthor");
    author.GetComponent<RectLayout>()->SetStretch(0.15f, 0.1f, 2.3f, 0.45f);
    PlainLabel(author, SmallFont, TextAlign::Left, AuthorColor);
    SceneObject& status = WidgetParts::Control(cell, "ItemStatus");
    status.GetComponent<RectLayout>()->SetStretch(1.4f, 0.1f, 1.45f, 0.45f);
    PlainLabel(status, SmallFont, TextAlign::Right, StatusColor);

    for (int i = 0; i < UIMapStoreListItem::StarCount; ++i) {
        // Counted from the right edge: the last star ends 0.15 from it, the one before at 0.15 +
        // 0.24 = 0.39. A row of n stars reaches 0.13 + 0.24 * n inwards, so five end at 1.33,
        // clear of the status label's inset of 1.45, while six would reach 1.57.
        const float x = -0.15f - static_cast<float>(UIMapStoreListItem::StarCount - 1 - i) * (StarSize.x + 0.02f);
        SceneObject& star = WidgetParts::Pinned(cell, "ItemStar" + std::to_string(i), Vec2{1.0f, 0.0f}, StarSize,
                                                Vec2{x, 0.15f});
        star.GetComponent<RectLayout>()->SetPivot(Vec2{1.0f, 0.0f});
        star.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
        WidgetParts::Sprite(star, atlas, "WorldStarEmpty");
        // The fill shows through a mask pinned at the star's left edge.
        SceneObject& mask = WidgetParts::Pinned(star, "ItemStarMask" + std::to_string(i), Vec2{0.0f, 0.5f}, StarSize);
        mask.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.5f});
        mask.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
        mask.AddComponent<Mask>();
        // The fill keeps the star's full size and shares the mask's left edge, so narrowing the
        // mask cuts it instead of squeezing it: a mask 0.11 wide shows the left half.
        SceneObject& fill = WidgetParts::Pinned(mask, "ItemStarFill" + std::to_string(i), Vec2{0.0f, 0.5f}, StarSize);
        fill.GetComponent<RectLayout>()->SetPivot(Vec2{0.0f, 0.5f});
        fill.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
        WidgetParts::Sprite(fill, atlas, "WorldStarFill");
    }
    cell.AddComponent<UIMapStoreListItem>();
    return cell;
}

}  // namespace

UIMapStore& BuildUIMapStore(SceneObject& parent, ShellEnvironment& env, MapStore& store) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& root = WidgetParts::Control(parent, "MapStore");
    root.GetComponent<RectLayout>()->SetStretch();
    UIMapStore& scene = root.AddComponent<UIMapStore>();

    SceneObject& back = WidgetParts::Control(root, "MapStoreBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    back.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(back, atlas, "Background");
    SceneObject& title = WidgetParts::Pinned(root, "MapStoreTitle", Vec2{0.5f, 1.0f}, TitleSize, Vec2{0.0f, -0.26f});
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "MapStore", TitleFont).SetColor(TitleColor);

    // The tabs in a row, the search menu last.
    const float first = -TabStep * static_cast<float>(Tabs.size()) / 2.0f;
    // The row has eight places, the seven tabs and the search menu. It starts at -0.96 * 7 / 2 =
    // -3.36 and its last place is at 3.36, which centres it.
    for (size_t i = 0; i < Tabs.size(); ++i) {
        const MapStoreCategory category = Tabs[i];
        const bool own = NeedsAccount(category);
        Tab(root, atlas, category, Vec2{first + TabStep * static_cast<float>(i), -TabTop}, own ? "ButtonOrange" : "ButtonBlue");
        // Looks the tab up by the name Tab gave it; the result is used without a check, so both
        // must use CategoryName.
        root.FindChild(CategoryName(category))->AddComponent<UIMapStoreCategoryButton>(category);
    }
    const Vec2 searchAt{first + TabStep * static_cast<float>(Tabs.size()), -TabTop};
    SceneObject& search = WidgetParts::Pinned(root, "StoreSearch", Vec2{0.5f, 1.0f}, TabSize, searchAt);
    // The opened menu hangs over the list, which is created later: its first button sits 0.8 +
    // 0.58 = 1.38 below the top, and the list starts at 1.2. The raised sort order is there to
    // keep it in front.
    search.GetComponent<RectLayout>()->SetSortOrder(10);
    WidgetParts::Sprite(search, atlas, "ButtonGreen", true);
    UIButton& searchMain = search.AddComponent<UIButton>();
    SceneObject& searchCaption = WidgetParts::Control(search, "StoreSearchText");
    searchCaption.GetComponent<RectLayout>()->SetStretch();
    searchCaption.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::LocalizedLabel(searchCaption, Localize::Default(), "Button", "Search", TabFont);
    std::vector<Button*> searches;
    // The offsets are from the middle of the search button: -0.58 for the first entry and -1.16
    // for the second.
    float y = -TabSize.y - 0.04f;
    for (MapStoreCategory category : {MapStoreCategory::Map, MapStoreCategory::Nick}) {
        // These buttons are 1.2 wide against 0.9 for the tab. Shifting them by -0.15 lines up the
        // right edges, as -0.15 + 0.6 = 0.45 is half of 0.9, so the extra width goes to the left.
        SceneObject& o = WidgetParts::Pinned(search, std::string(CategoryName(category)), Vec2{0.5f, 0.5f},
                                             Vec2{TabSize.x + 0.3f, TabSize.y}, Vec2{-0.15f, y});
        WidgetParts::Sprite(o, atlas, "ButtonGreen", true);
        searches.push_back(&o.AddComponent<UIButton>());
        TabCaption(o, category);
        y -= TabSize.y + 0.04f;
    }
    StoreSearchButton& menu = search.AddComponent<StoreSearchButton>();
    menu.Setup(searchMain, searches, true);

    SceneObject& view = WidgetParts::Control(root, "StoreList");
    view.GetComponent<RectLayout>()->SetStretch(ListSide, ListBottom, ListSide, ListTop);
    // Invisible, but it gives the view an area of its own to be hit between the cells.
    view.AddComponent<Image>(Color{1.0f, 1.0f, 1.0f, 0.0f});
    view.AddComponent<Mask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    SceneObject& content = WidgetParts::Control(view, "Content");
    RectLayout& contentRect = *content.GetComponent<RectLayout>();
    // Stretched across the top edge with the pivot at the top, so a change of height moves the
    // lower edge and the first row stays in place.
    contentRect.SetAnchorMin(Vec2{0.0f, 1.0f});
    contentRect.SetAnchorMax(Vec2{1.0f, 1.0f});
    contentRect.SetPivot(Vec2{0.0f, 1.0f});
    contentRect.SetSizeDelta(Vec2{0.0f, 1.0f});
    SceneObject& cell = Cell(content, atlas);
    UIScroller& scroller = view.AddComponent<UIScroller>();
    // The template is set before the scroller is handed to the list.
    scroller.SetTemplate(&cell);
    UIMapStoreList& list = view.AddComponent<UIMapStoreList>();
    list.Setup(store, scroller);

    UIMapStore::Parts parts;
    parts.mapList = &list;
    parts.searchButton = &menu;
    // These windows go under the parent and not under the scene's root, so switching the scene off
    // does not switch them off with it.
    parts.preview = &BuildUIMapViewer(parent, env, store);
    parts.search = &BuildUIMapStoreSearch(parent, env);
    BuildUIMapStoreRate(parent, env);
    scene.Setup(env, store, parts);
    // Switched off after everything is set up; the scene appears when it is shown through the
    // interface manager.
    root.SetActive(false);
    return scene;
}

}  // namespace qv
