#include "shell/online/online_interface.h"

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "online/preview/preview_tiles.h"
#include "shell/game_interface.h"
#include "shell/online/account/build_ui_sign.h"
#include "shell/online/cloud/build_ui_cloud.h"
#include "shell/online/expert/build_ui_expert.h"
#include "shell/online/expert/ui_expert.h"
#include "shell/online/notes/build_ui_patch_notes.h"
#include "shell/online/notes/patch_notes.h"
#include "shell/online/online_parts.h"
#include "shell/shell_services.h"
#include "ui/localize/localize.h"
#include "ui/nav/ui.h"
#include "ui/widgets/version_text.h"

namespace qv {

bool BuildWholeGameInterface(SceneObject& root, ShellEnvironment& env, std::string& error) {
    OnlineParts& parts = root.GetComponent<OnlineParts>() != nullptr ? *root.GetComponent<OnlineParts>()
                                                                      : root.AddComponent<OnlineParts>();
    // The previews' templates, shared by every online screen of this interface.
    if (!env.assetsDir.empty() && root.GetComponent<PreviewTiles>() == nullptr) {
        if (!root.AddComponent<PreviewTiles>().Load(Assets(env.assetsDir), env.blockAtlas)) {
            Log::Error("online: the map previews cannot be made");
        }
    }
    if (env.server != nullptr && env.prefs != nullptr && !parts.notes) {
        parts.notes = std::make_shared<PatchNotes>(*env.server, *env.prefs, VersionText::ApplicationVersion(),
                                                   Localize::SystemLanguage());
    }
    UIExpert* expert = nullptr;

    InterfaceParts online;
    online.scenes = [&expert](SceneObject& r, ShellEnvironment& e) {
        expert = &BuildUIExpert(r, e);
        // The cloud save menu sits on the main menu.
        if (SceneObject* main = r.FindDescendant("Main")) BuildUICloud(*main, e);
    };
    online.windows = [&parts](SceneObject& r, ShellEnvironment& e) {
        UISign& sign = BuildUISign(r, e);
        SetSignInRoute(e, sign);
        BuildUIPatchNotes(r, e, parts.notes.get());
    };
    online.backScenes = {UIBack::ExactClass<UIExpert>()};
    online.ready = [&expert, &parts](SceneObject& r, ShellEnvironment& e) {
        // The run's notes are fetched now, for the main menu to show them.
        if (parts.notes) parts.notes->Load().Forget();
        UI* manager = r.GetComponent<UI>();
        UIExpert* scene = expert;
        e.routes.openExpert = [manager, scene] {
            manager->ShowScene(*scene);
            scene->Load().Forget();
        };
    };
    return BuildGameInterfaceWith(root, env, error, online);
}

}  // namespace qv
