#pragma once
// The expert scene on a headless shell, its client talking either to a real
// game server of the test's own (on a free loopback port, SQLite in a temp
// folder, the seed's expert maps, cheap passwords) or to canned answers:
// a main menu scene (first, shown), the expert scene, the game scene, the
// snackbar, the dimmer and the progress overlay under the interface root,
// the previews loaded on the root, the texts in English. Each frame polls
// the HTTP client, then runs the interface's frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "online/preview/map_viewer.h"
#include "online/preview/preview_tiles.h"
#include "play/level_text.h"
#include "server/instance/server_instance.h"
#include "server/tests/temp_folder.h"
#include "shell/build_ui_game_map.h"
#include "shell/online/expert/build_ui_expert.h"
#include "shell/online/expert/expert.h"
#include "shell/online/expert/ui_expert.h"
#include "shell/online/expert/ui_expert_list.h"
#include "shell/online/expert/ui_expert_list_item.h"
#include "shell/testing/shell_fixture.h"
#include "shell/ui_game_map.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/build_ui_progress.h"
#include "ui/widgets/build_ui_snackbar.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv::test {

// The game server of a test: started on a free port; Stop() takes it away
// and Restart() brings it back on the same port over the same database.
class TestGameServer {
public:
    TestGameServer() : settings_(Settings(temp_.Path())) { Restart(); }

    void Stop() { instance_.reset(); }
    void Restart() {
        instance_ = std::make_unique<server::ServerInstance>(settings_, log_, Cheap());
        instance_->Start();
        settings_.port = instance_->Port();
        loginUrl_ = instance_->LoginUrl();
    }
    const std::string& LoginUrl() const { return loginUrl_; }

private:
    static server::ServerSettings Settings(const std::filesystem::path& folder) {
        server::SettingsOverrides o;
        o.dataFolder = folder;
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        o.port = 0;
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 4;
        return settings;
    }
    static server::InstanceOptions Cheap() {
        server::InstanceOptions options;
        options.accountLimits.passwordCost = server::accounts::PasswordCost::Cheapest();
        return options;
    }

    server::test::TempFolder temp_;
    server::RequestLog log_{[](const std::string&) {}};
    server::ServerSettings settings_;
    std::unique_ptr<server::ServerInstance> instance_;
    std::string loginUrl_;
};

// Canned answers: the login is answered by itself, every other request by
// the next queued body (an empty queue: no answer at all).
class CannedHttp final : public HttpClient {
public:
    Task<HttpResponse> Post(std::string url, std::vector<FormField>) override {
        if (url.find("/quorvel/login") != std::string::npos) {
            co_return HttpResponse{true, 200, R"({"status":0,"key":"k","url":"http://canned/api"})"};
        }
        ++posts;
        if (answers.empty()) co_return HttpResponse{};
        std::string body = std::move(answers.front());
        answers.pop_front();
        co_return HttpResponse{true, 200, std::move(body)};
    }
    std::deque<std::string> answers;
    int posts = 0;
};

class MainMenuStandIn : public Cloneable<MainMenuStandIn, UIScene> {};

struct ExpertScreen {
    std::unique_ptr<TestGameServer> game;  // null with canned answers
    std::unique_ptr<CurlHttpClient> curl;
    std::unique_ptr<CannedHttp> canned;
    Prefs prefs;
    std::unique_ptr<Server> server;
    ShellFixture f;
    UI* ui = nullptr;
    MainMenuStandIn* main = nullptr;
    UIExpert* expert = nullptr;
    UIGameMap* gameScene = nullptr;

    // A real game server, or canned answers when `real` is false. The art
    // (not owned) is for pictures: the interface atlas and the blocks'.
    explicit ExpertScreen(bool real = true, int width = 1280, int height = 720, const SpriteAtlas* uiAtlas = nullptr,
                          const SpriteAtlas* blockAtlas = nullptr)
        : f({}, width, height) {
        // The texts come from the shipped table wherever the test runs.
        setenv("QUORVEL_ASSETS_DIR", QUORVEL_ASSETS_DIR, 0);
        Localize::SetCurrentLanguage("English");
        HttpClient* http = nullptr;
        ServerAddress address;
        if (real) {
            game = std::make_unique<TestGameServer>();
            curl = std::make_unique<CurlHttpClient>();
            http = curl.get();
            address.loginUrl = game->LoginUrl();
        } else {
            canned = std::make_unique<CannedHttp>();
            http = canned.get();
            address.loginUrl = "http://canned/quorvel/login";
        }
        server = std::make_unique<Server>(*http, prefs, address);
        f.Env().server = server.get();
        if (uiAtlas != nullptr) f.Env().uiAtlas = uiAtlas;
        EXPECT_TRUE(f.Root().AddComponent<PreviewTiles>().Load(Assets(QUORVEL_ASSETS_DIR), blockAtlas));
        ui = &f.Root().AddComponent<UI>();
        SceneObject& menu = f.GetScene().CreateObject("Main", &f.Root());
        menu.AddComponent<RectLayout>().SetStretch();
        main = &menu.AddComponent<MainMenuStandIn>();
        expert = &BuildUIExpert(f.Root(), f.Env());
        gameScene = &BuildUIGameMap(f.Root(), f.Env());
        BuildUISnackbar(f.Root(), f.Env().uiAtlas, Localize::Default());
        BuildUIBackground(f.Root());
        BuildUIProgress(f.Root(), f.Env().uiAtlas);
        ui->Setup();
        f.Start();
    }
    ~ExpertScreen() { Localize::SetCurrentLanguage("English"); }

    Expert& List() { return *expert->GetExpert(); }
    UIExpertList& Grid() { return *expert->List(); }
    UISnackbar& Snackbar() { return *ui->FindWindow<UISnackbar>(); }
    bool SnackbarShown() { return Snackbar().Object().ActiveSelf(); }
    bool Overlay() { return UIProgress::IsShown(f.Root()); }

    void Frame() {
        if (curl) {
            curl->Wait(std::chrono::milliseconds(2));
            curl->Poll();
        }
        f.Frames(1);
    }
    template <typename Done>
    bool RunUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    template <typename T>
    bool Await(const Task<T>& task, int limit = 3000) {
        return RunUntil([&] { return task.IsCompleted(); }, limit);
    }
    // Drains the reports still in flight.
    void Settle() {
        if (curl) RunUntil([&] { return curl->InFlight() == 0; });
    }

    // The main menu's way in: the scene shown, then its list loaded.
    void Open() {
        ui->ShowScene(*expert);
        Task<> load = expert->Load();
        ASSERT_TRUE(Await(load));
        f.Frames(1);
    }

    UIExpertListItem* Cell(int number) {
        SceneObject* o = f.Root().FindDescendant(std::string(UIExpertList::CellName) + std::to_string(number));
        return o != nullptr && o->ActiveInHierarchy() ? o->GetComponent<UIExpertListItem>() : nullptr;
    }
    std::string CellText(int number, const char* part) {
        UIExpertListItem* cell = Cell(number);
        SceneObject* o = cell != nullptr ? cell->Object().FindDescendant(part) : nullptr;
        Label* label = o != nullptr ? o->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->Text() : std::string("(none)");
    }
    bool CoverShown(int number) {
        UIExpertListItem* cell = Cell(number);
        return cell != nullptr && cell->Cover() != nullptr && cell->Cover()->ActiveSelf();
    }
    bool TapCell(int number) {
        return f.Driver().Tap(std::string(UIExpertList::CellName) + std::to_string(number));
    }

    // An account of its own, signed up on the server.
    void SignUp(const std::string& nick) {
        Task<std::string> up = server->SignUp(nick, "password1");
        ASSERT_TRUE(Await(up));
        ASSERT_EQ(up.Result(), "");
    }
};

}  // namespace qv::test
