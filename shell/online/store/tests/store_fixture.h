#pragma once
// The map store on a headless shell against a whole game server of the
// test's own (its database in a temporary folder, the 32 seed store maps of
// 7 authors): the real client pumped every frame, the store scene and its
// windows, the game screen, the message box, the snackbar, the dimmer, the
// previews loaded from the shipped catalogue, texts in English.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "online/preview/preview_tiles.h"
#include "server/instance/server_instance.h"
#include "server/tests/temp_folder.h"
#include "shell/build_ui_game_map.h"
#include "shell/build_ui_pause.h"
#include "shell/online/store/build_ui_map_store.h"
#include "shell/online/store/build_ui_map_store_windows.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/store_online_reports.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/online/store/ui_map_store_list.h"
#include "shell/online/store/ui_map_store_rate.h"
#include "shell/online/store/ui_map_store_search.h"
#include "shell/online/store/ui_map_viewer.h"
#include "shell/online/store/ui_upload_map.h"
#include "shell/testing/shell_fixture.h"
#include "shell/ui_game_map.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_scene.h"
#include "online/preview/map_viewer.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/build_ui_message_box.h"
#include "ui/widgets/build_ui_snackbar.h"
#include "ui/widgets/ui_expandable_button.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv::test {

// A whole game server on a free loopback port, or on `port` to come back
// where a stopped one was.
class StoreBackend {
public:
    explicit StoreBackend(const std::filesystem::path& data, int port = 0) {
        server::SettingsOverrides o;
        o.dataFolder = data;
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = port;
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        server::InstanceOptions options;
        options.accountLimits.passwordCost = server::accounts::PasswordCost::Cheapest();
        instance_ = std::make_unique<server::ServerInstance>(settings, log_, options);
        instance_->Start();
    }
    server::ServerInstance& Instance() { return *instance_; }

private:
    server::RequestLog log_{[](const std::string&) {}};
    std::unique_ptr<server::ServerInstance> instance_;
};

class MainMenuStandIn : public Cloneable<MainMenuStandIn, UIScene> {};

struct StoreFixture : ShellFixture {
    server::test::TempFolder data;
    std::unique_ptr<StoreBackend> backend = std::make_unique<StoreBackend>(data.Path());
    int port = backend->Instance().Port();
    Prefs clientPrefs;
    CurlHttpClient http;
    Server server{http, clientPrefs, Address()};
    MapStore store{server};
    StoreOnlineReports reports{store, Root()};
    UI* ui = nullptr;
    MainMenuStandIn* main = nullptr;
    UIMapStore* scene = nullptr;
    UIGameMap* game = nullptr;
    UIUploadMap* upload = nullptr;
    std::string lastPlayed;
    std::vector<std::string> editorDocuments;
    int signIns = 0;
    // What the sign-in window does when asked (default: closed).
    std::function<Task<bool>()> signIn = [] { return Refuse(); };

    // `uiAtlas` and `blockAtlas` (not owned; null: no art) for pictures.
    explicit StoreFixture(int width = 1280, int height = 720, const SpriteAtlas* uiAtlas = nullptr,
                          const SpriteAtlas* blockAtlas = nullptr)
        : ShellFixture({}, width, height) {
        // The shipped texts, wherever the test runs from.
        Localize::Default().SetSource(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)));
        Localize::SetCurrentLanguage("English");
        Env().uiAtlas = uiAtlas;
        ui = &Root().AddComponent<UI>();
        PreviewTiles& tiles = Root().AddComponent<PreviewTiles>();
        tiles.Load(Assets(QUORVEL_ASSETS_DIR), blockAtlas);
        Env().server = &server;
        Env().online = &reports;
        Env().routes.signIn = [this](bool) {
            ++signIns;
            return signIn();
        };
        Env().routes.openEditor = [this](const std::string& text) { editorDocuments.push_back(text); };
        SceneObject& m = GetScene().CreateObject("Main", &Root());
        m.AddComponent<RectLayout>().SetStretch();
        main = &m.AddComponent<MainMenuStandIn>();
        scene = &BuildUIMapStore(Root(), Env(), store);
        game = &BuildUIGameMap(Root(), Env());
        BuildUIPause(Root(), Env());
        upload = &BuildUIUploadMap(Root(), Env(), store, [this] { return lastPlayed; });
        BuildUIMessageBox(Root(), uiAtlas, Localize::Default());
        BuildUIBackground(Root(), uiAtlas);
        BuildUISnackbar(Root(), uiAtlas, Localize::Default());
        ui->Setup();
        Session().Context().SetInput(&Session().Input());
        Start();
    }
    ~StoreFixture() { Localize::SetCurrentLanguage("English"); }

    ServerAddress Address() const {
        ServerAddress a;
        a.loginUrl = backend->Instance().LoginUrl();
        return a;
    }
    static Task<bool> Refuse() { co_return false; }

    // One frame of the game: the network first, then the interface.
    void Frame() {
        http.Wait(std::chrono::milliseconds(2));
        http.Poll();
        Frames(1);
    }
    // Frames until `done` holds (at most `limit`); whether it did.
    bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Frames until nothing is in flight and no progress overlay shows.
    void Settle() {
        RunUntil([this] { return http.InFlight() == 0 && !UIProgress::IsShown(*scene); });
        Frame();
    }
    template <typename T>
    T Await(Task<T> task) {
        RunUntil([&task] { return task.IsCompleted(); });
        return task.Result();
    }

    // The store opened from the main menu, its first list in.
    void OpenStore() {
        ui->ShowScene(*scene);
        Settle();
    }
    UIMapStoreList& List() { return *scene->GetParts().mapList; }
    UIMapViewer& Viewer() { return *scene->GetParts().preview; }
    UIMapStoreSearch& SearchWindow() { return *scene->GetParts().search; }
    UISnackbar& Snackbar() { return *ui->FindWindow<UISnackbar>(); }
    UIMessageBox& MessageBox() { return *ui->FindWindow<UIMessageBox>(); }
    UIMapStoreRate& Rate() { return *ui->FindWindow<UIMapStoreRate>(); }
    bool Shown(const char* name) { return Driver().FindControl(name) != nullptr; }
    bool Open(const Component& window) const { return window.Object().ActiveSelf(); }
    // The snackbar's text while it shows (empty when it does not).
    std::string SnackbarText() { return Open(Snackbar()) ? Snackbar().Message() : std::string(); }

    // Signs this run up as a new account.
    void SignUp(const std::string& nick) { ASSERT_EQ(Await(server.SignUp(nick, "secret12")), ""); }
    // The entry of that name in the list shown (null: none).
    const MapStore::Item* Entry(const std::string& name) {
        for (const MapStore::Item& item : List().Items()) {
            if (item.name == name) return &item;
        }
        return nullptr;
    }
    // Opens an entry of the list in the viewer.
    void OpenEntry(const MapStore::Item& item) {
        scene->OnClickListItem(item);
        Settle();
    }
    // Chooses a search category and searches for `text`.
    void SearchFor(const char* category, const std::string& text) {
        scene->OnClickCategory(*CategoryFromName(category));
        Frame();
        ASSERT_TRUE(Open(SearchWindow()));
        SearchWindow().GetParts().inputField->SetText(text);
        ASSERT_TRUE(Driver().Tap("MapStoreSearchGo"));
        Settle();
    }
};

}  // namespace qv::test
