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
#include "shell/online/expert/expert.h"
#include "shell/online/expert/expert_data.h"
#include "shell/online/store/build_ui_map_store.h"
#include "shell/online/store/build_ui_map_store_windows.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/store_online_reports.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/online/store/ui_map_viewer.h"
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
    if (env.server != nullptr && !parts.store) {
        parts.store = std::make_shared<MapStore>(*env.server);
        parts.store->SetReportQueue(env.reports);
        parts.store->SetMapCache(env.mapCache);
        parts.reports = std::make_shared<StoreOnlineReports>(*parts.store, root);
    }
    if (parts.reports) env.online = parts.reports.get();
    UIExpert* expert = nullptr;
    UIMapStore* store = nullptr;

    InterfaceParts online;
    online.scenes = [&](SceneObject& r, ShellEnvironment& e) {
        // The expert list first: the store's windows (its viewer shows the
        // expert maps too) must lie over both scenes.
        expert = &BuildUIExpert(r, e);
        if (parts.store) {
            store = &BuildUIMapStore(r, e, *parts.store);
            // The editor hands its last play test to the upload window.
            BuildUIUploadMap(r, e, *parts.store, [] { return std::string(); });
        }
        // The cloud save menu sits on the main menu.
        if (SceneObject* main = r.FindDescendant("Main")) BuildUICloud(*main, e);
    };
    online.windows = [&parts](SceneObject& r, ShellEnvironment& e) {
        UISign& sign = BuildUISign(r, e);
        SetSignInRoute(e, sign);
        BuildUIPatchNotes(r, e, parts.notes.get());
    };
    online.backScenes = {UIBack::ExactClass<UIExpert>(), UIBack::ExactClass<UIMapStore>()};
    online.ready = [&](SceneObject& r, ShellEnvironment& e) {
        // The run's notes are fetched now, for the main menu to show them.
        if (parts.notes) parts.notes->Load().Forget();
        UI* manager = r.GetComponent<UI>();
        UIExpert* expertScene = expert;
        e.routes.openExpert = [manager, expertScene] {
            manager->ShowScene(*expertScene);
            expertScene->Load().Forget();
        };
        if (store != nullptr) {
            UIMapStore* storeScene = store;
            e.routes.openMapStore = [manager, storeScene] { manager->ShowScene(*storeScene); };
        }
        // An expert map opens in the store's viewer, whose play plays it from the list.
        if (UIMapViewer* v = manager->FindWindow<UIMapViewer>()) {
            expertScene->SetViewerRoute([manager, v](UIExpert&, const std::shared_ptr<ExpertData>& d) {
                manager->ShowWindow(*v, true);
                v->Set(UIMapViewer::Expert{d->token, d->map, d->name, d->ClearRateText(), d->clearCount, d->playCount});
            });
            v->SetExpertPlay([expertScene](const UIMapViewer::Expert& chosen) {
                if (auto d = expertScene->GetExpert()->Find(chosen.token)) expertScene->PlayMap(d).Forget();
            });
        }
        // A clear's answer brings the expert list its fresh counts.
        if (parts.reports) {
            parts.reports->SetExpertCompleted(
                [w = std::weak_ptr<Expert>(expertScene->GetExpert())](const std::string& token, const nlohmann::json& answer) {
                    if (auto e2 = w.lock()) e2->ParseResult(answer, token);
                });
        }
    };
    return BuildGameInterfaceWith(root, env, error, online);
}

}  // namespace qv
