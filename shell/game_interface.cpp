/*
 * Assembles the interface under one root: scenes, then windows, then overlays, with the builders
 * in InterfaceParts called between the shell's own. The build order sets the layout and lookup
 * order, so moving a call changes behaviour. Once everything is built, the routes in env are
 * filled in, the interface manager is set up and the ready hook runs last.
 */
#include "shell/game_interface.h"

#include "engine/scene/scene_object.h"
#include "mapdata/progress/setting.h"
#include "shell/build_ui_account_picker.h"
#include "shell/build_ui_game_map.h"
#include "shell/build_ui_level.h"
#include "shell/build_ui_level_complete.h"
#include "shell/build_ui_main.h"
#include "shell/build_ui_options.h"
#include "shell/build_ui_pause.h"
#include "shell/build_ui_quit.h"
#include "shell/build_ui_world.h"
#include "shell/shell_services.h"
#include "shell/ui_game_map.h"
#include "shell/ui_level.h"
#include "shell/ui_main.h"
#include "shell/ui_options.h"
#include "shell/ui_quit.h"
#include "shell/ui_world.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_back.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/ui_back.h"
#include "ui/nav/ui.h"
#include "ui/widgets/build_ui_message_box.h"
#include "ui/widgets/build_ui_progress.h"
#include "ui/widgets/build_ui_snackbar.h"
#include "ui/widgets/focus_frame.h"

namespace qv {

bool BuildGameInterface(SceneObject& root, ShellEnvironment& env, std::string& error) {
    // Empty parts leave every hook unset, and each is tested before its call, so this builds the
    // shell's interface alone.
    return BuildGameInterfaceWith(root, env, error, {});
}

bool BuildGameInterfaceWith(SceneObject& root, ShellEnvironment& env, std::string& error, const InterfaceParts& parts) {
    // Checked before anything is added, so a false return leaves the root as it was.
    if (env.campaign == nullptr || env.progress == nullptr || env.settings == nullptr) {
        error = "the interface has no progress, campaign or settings";
        return false;
    }
    // A manager already on the root is reused, so a caller may add one beforehand without ending
    // up with two.
    UI& ui = root.GetComponent<UI>() != nullptr ? *root.GetComponent<UI>() : root.AddComponent<UI>();
    // The player's language before any label fills itself.
    if (!env.languageGiven) UIOptions::ApplyStoredLanguage(*env.settings);

    // Scenes, in layout order: the main menu is the one switched on.
    BuildUIMain(root, env);
    BuildUIWorld(root, env);
    UILevel& level = BuildUILevel(root, env);
    UIGameMap& game = BuildUIGameMap(root, env);
    (void)level;
    // The test is needed because calling an empty std::function throws.
    if (parts.scenes) parts.scenes(root, env);

    // Windows, in lookup order.
    BuildUIOptions(root, env);
    BuildUIPause(root, env);
    BuildUILevelComplete(root, env);
    BuildUIQuit(root, env);
    BuildUIAccountPicker(root, env);
    if (parts.windows) parts.windows(root, env);
    BuildUIMessageBox(root, env.uiAtlas, Localize::Default());
    BuildUISnackbar(root, env.uiAtlas, Localize::Default());

    // Over everything: the back button on the screens below the main menu,
    // the dimmer and the progress overlay.
    std::vector<UIBack::SceneTest> backScenes{UIBack::ExactClass<UIWorld>(), UIBack::ExactClass<UILevel>(),
                                              UIBack::ExactClass<UIGameMap>()};
    // Added to the three tests above, so two extra scenes give the back button five; the list must
    // be complete before it is moved into BuildUIBack.
    backScenes.insert(backScenes.end(), parts.backScenes.begin(), parts.backScenes.end());
    UIBack& back = BuildUIBack(root, env.uiAtlas, std::move(backScenes));
    FocusFrame::Add(back.Object(), env.uiAtlas, true);
    BuildUIBackground(root, env.uiAtlas);
    BuildUIProgress(root, env.uiAtlas);

    // The routes outlive this call, so they capture plain pointers by value, not the local
    // references. They own nothing: the manager and the game scene must still exist whenever a
    // route is called.
    UIGameMap* gameScene = &game;
    UI* manager = &ui;
    env.routes.playClassic = [manager, gameScene](const World::Target& target) {
        manager->ShowScene(*gameScene);
        gameScene->SetMode(UIGameMap::Mode::Classic);
        gameScene->Play(target);
    };
    env.routes.showMainClearingBack = [manager] { manager->ShowSceneAndClearBackward<UIMain>(); };
    env.routes.openQuit = [manager] { manager->ShowWindow<UIQuit>(true); };
    // Comes after all scenes, windows and overlays are built and the routes are set, so nothing
    // Setup triggers can meet a half-built interface; parts.ready then gets a manager that is
    // already set up.
    ui.Setup();
    if (parts.ready) parts.ready(root, env);
    return true;
}

}  // namespace qv
