/*
 * Builds the main menu scene: title, four buttons, settings menu and version label under one
 * full-canvas root. Each button's click goes straight to a method of the UIMain on that root. The
 * settings menu works through a Services bundle whose browser opener is kept alive by a holder
 * component on the same root, and ShowIconsOf then replaces the menu's sprites with the interface
 * atlas's. The opener and the patch-notes callback both keep the environment's address, so the
 * environment must outlive the scene.
 */
#include "shell/build_ui_main.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/scene_object.h"
#include "shell/shell_services.h"
#include "shell/ui_main.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/build_ui_setting_button.h"
#include "ui/widgets/build_version_text.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/url_opener.h"
#include "ui/widgets/widget_parts.h"

namespace qv {

namespace {

constexpr Color TitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Vec2 TitleSize{6.0f, 1.0f};
constexpr Vec2 TitlePosition{0.0f, 1.3f};
constexpr float TitleFont = 0.9f;
constexpr Vec2 PlaySize{3.2f, 0.95f};
constexpr Vec2 PlayPosition{0.0f, 0.05f};
constexpr float PlayFont = 0.44f;
constexpr Vec2 SideSize{2.3f, 0.7f};
// Used with both signs: buttons 2.3 wide centred at -1.3 and 1.3 leave 0.3 between them.
constexpr float SideX = 1.3f;
constexpr float SideY = -1.05f;
constexpr Vec2 OptionsSize{2.3f, 0.6f};
constexpr Vec2 OptionsPosition{0.0f, -1.85f};
constexpr float ButtonFont = 0.3f;
constexpr std::string_view MenuIcon = "IconSettings";
constexpr std::string_view MenuDisc = "ButtonCircleBlue";
// Pairs of object name and sprite name. The first must match a name used inside the settings menu,
// since an unmatched entry is skipped silently.
constexpr std::pair<std::string_view, std::string_view> MenuIcons[] = {{"SettingSoundIcon", "IconSoundOn"},
                                                                      {"SettingEffectIcon", "IconEffectOn"},
                                                                      {"SettingPrivacyPolicyIcon", "IconShield"},
                                                                      {"SettingPatchNotesIcon", "IconInfo"}};

// The browser as the settings menu wants it: the shell's opener, looked up
// when an address is opened (the shell may set it after the layout).
class EnvironmentUrlOpener : public IUrlOpener {
public:
    explicit EnvironmentUrlOpener(const ShellEnvironment* env) : env_(env) {}
    // Returns false when there is no environment or no opener has been set; true means only that
    // the address was handed on, not that a page opened.
    bool Open(std::string_view url) override {
        if (env_ == nullptr || !env_->openUrl) return false;
        env_->openUrl(std::string(url));
        return true;
    }

private:
    // Not owned.
    const ShellEnvironment* env_;
};

// Keeps the opener as long as the menu that uses it.
class UrlOpenerHolder : public Cloneable<UrlOpenerHolder> {
public:
    UrlOpenerHolder() = default;
    // A copy shares the opener instead of making its own, so a pointer got from Opener() stays
    // good as long as one of the holders lives.
    UrlOpenerHolder(const UrlOpenerHolder& other) : Cloneable(other), opener_(other.opener_) {}
    explicit UrlOpenerHolder(const ShellEnvironment* env) : opener_(std::make_shared<EnvironmentUrlOpener>(env)) {}
    // Null for a holder made by the default constructor. The pointer is borrowed and must not
    // outlive the holders.
    IUrlOpener* Opener() const { return opener_.get(); }

private:
    std::shared_ptr<EnvironmentUrlOpener> opener_;
};

// Makes a captioned button centred on an offset from the parent's middle and leaves the click to
// the caller. The pressed look is found by name, so "ButtonGreen" also needs "ButtonGreenPressed"
// in the atlas.
Button& MenuButton(SceneObject& parent, const char* name, const SpriteAtlas* atlas, const char* sprite,
                   const char* key, Vec2 size, Vec2 position, float font) {
    SceneObject& o = WidgetParts::Pinned(parent, name, Vec2{0.5f, 0.5f}, size, position);
    WidgetParts::Sprite(o, atlas, sprite, true);
    Button& button = o.AddComponent<Button>();
    SelectableLook look;
    look.pressedSprite = std::string(sprite) + "Pressed";
    look.focused = Color::White();  // the focus ring shows the focus
    button.SetLook(look);
    FocusFrame::Add(o, atlas);
    SceneObject& caption = WidgetParts::Control(o, std::string(name) + "Text");
    caption.GetComponent<RectLayout>()->SetStretch(0.1f, 0.06f, 0.1f, 0.0f);
    WidgetParts::LocalizedLabel(caption, Localize::Default(), "UI", key, font);
    return button;
}

// The interface atlas names its glyphs "Icon" + name: the settings menu's
// main image and its sub-buttons' icons are given those, on blue discs.
void ShowIconsOf(SceneObject& menu) {
    if (Image* image = menu.GetComponent<Image>()) image->SetSpriteName(std::string(MenuIcon));
    // For each pair the icon's own image gets the glyph and its parent's image the disc:
    // "SettingSoundIcon" gets "IconSoundOn", the object above it "ButtonCircleBlue". A missing
    // object or image is passed over, so the rest still get theirs.
    for (auto [part, icon] : MenuIcons) {
        SceneObject* o = menu.FindDescendant(part);
        if (Image* image = o != nullptr ? o->GetComponent<Image>() : nullptr) image->SetSpriteName(std::string(icon));
        // White glyphs on a coloured disc.
        SceneObject* disc = o != nullptr ? o->Parent() : nullptr;
        if (Image* image = disc != nullptr ? disc->GetComponent<Image>() : nullptr) image->SetSpriteName(std::string(MenuDisc));
    }
}

}  // namespace

UIMain& BuildUIMain(SceneObject& parent, ShellEnvironment& env) {
    const SpriteAtlas* atlas = env.uiAtlas;
    SceneObject& root = WidgetParts::Control(parent, "Main");
    root.GetComponent<RectLayout>()->SetStretch();
    // Added before the buttons because their handlers capture this reference. The buttons sit
    // below the root that carries it, and the reference has to stay valid as more components are
    // added to that root.
    UIMain& scene = root.AddComponent<UIMain>();

    SceneObject& back = WidgetParts::Control(root, "MainBackground");
    back.GetComponent<RectLayout>()->SetStretch();
    back.GetComponent<RectLayout>()->SetHit(HitMode::Ignore);
    WidgetParts::Sprite(back, atlas, "Background");

    SceneObject& title = WidgetParts::Pinned(root, "MainTitle", Vec2{0.5f, 0.5f}, TitleSize, TitlePosition);
    WidgetParts::LocalizedLabel(title, Localize::Default(), "UI", "GameTitle", TitleFont).SetColor(TitleColor);

    MenuButton(root, "MainPlay", atlas, "ButtonGreen", "Play", PlaySize, PlayPosition, PlayFont).OnClick.Add([&scene] {
        scene.OnClickPlay();
    });
    MenuButton(root, "MainMapStore", atlas, "ButtonBlue", "MapStore", SideSize, Vec2{-SideX, SideY}, ButtonFont)
        .OnClick.Add([&scene] { scene.OnClickMapStore(); });
    MenuButton(root, "MainExpert", atlas, "ButtonPurple", "Expert", SideSize, Vec2{SideX, SideY}, ButtonFont)
        .OnClick.Add([&scene] { scene.OnClickExpert(); });
    MenuButton(root, "MainOptions", atlas, "ButtonGray", "Options", OptionsSize, OptionsPosition, ButtonFont)
        .OnClick.Add([&scene] { scene.OnClickOptions(); });

    // The services take a bare pointer to the opener, so the holder goes on the root, above the
    // menu that uses it.
    UrlOpenerHolder& urls = root.AddComponent<UrlOpenerHolder>(&env);
    UISettingButton::Services services;
    // Read once, here: settings given to the environment later don't reach this menu, unlike the
    // opener and the route below, which are looked up at each use.
    services.settings = env.settings;
    services.urlOpener = urls.Opener();
    ShellEnvironment* shared = &env;
    services.openPatchNotes = [shared] {
        // With no route set, the click does nothing.
        if (shared->routes.openPatchNotes) shared->routes.openPatchNotes();
    };
    UISettingButton& menu = BuildUISettingButton(root, atlas, std::move(services));
    // Works on objects found by name, so it has to follow the building of the menu.
    ShowIconsOf(menu.Object());
    BuildVersionText(root);
    return scene;
}

}  // namespace qv
