// The online windows in the whole game, offscreen, as a player sees them at
// a desktop (1280 x 720) and a phone-sized (800 x 480) window, in English
// and Korean: the sign-up form (with the guest choice), the sign-in form,
// the cloud save menu open over the main menu, and the patch notes. With
// QUORVEL_SCREENSHOT_DIR set, each is saved as
// <dir>/<window>-<W>x<H>-<en|ko>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/input/input_state.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/game_host.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "server/instance/server_instance.h"
#include "server/notes/patch_notes.h"
#include "shell/game_interface.h"
#include "shell/online/account/build_ui_sign.h"
#include "shell/online/account/testing/online_shell.h"
#include "shell/online/account/ui_sign.h"
#include "shell/online/cloud/build_ui_cloud.h"
#include "shell/online/notes/build_ui_patch_notes.h"
#include "shell/online/notes/patch_notes.h"
#include "shell/online/notes/ui_patch_notes.h"
#include "shell/splash.h"
#include "ui/localize/localize.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/ui_progress.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Frames run before each picture, so that movements such as the easing of the sign-in window's
// height are over.
constexpr int Settle = 45;

// One run of the test: the window size in pixels and the language name, which must be spelt as the
// localizer and the patch notes know it.
struct Shot {
    int w, h;
    const char* language;
};

// Takes the place of a feature waiting on the sign-in route. The test closes the window without
// signing in, which cancels the wait, and that exception must end here; other exceptions pass
// through.
Task<> Ignore(Task<bool> wait) {
    try {
        co_await std::move(wait);
    } catch (const TaskCanceled&) {
    }
}

class OnlineScreens : public ::testing::TestWithParam<Shot> {
protected:
    // Brings things up in the order they depend on each other: server, stored notes, client,
    // texts, renderer, host, driver. A fatal assertion here skips the test body but still runs
    // TearDown, which copes with members that are still null.
    void SetUp() override {
        const Shot& s = GetParam();
        // The process id keeps test processes that run side by side out of each other's folder;
        // anything left under the same name is removed first.
        dir = fs::temp_directory_path() / ("quorvel-online-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (const char* shots = std::getenv("QUORVEL_SCREENSHOT_DIR")) shotDir = shots;

        server::SettingsOverrides o;
        o.dataFolder = dir / "server";
        o.assetsFolder = QUORVEL_ASSETS_DIR;
        // Port 0 lets the system pick a free port, so the client takes its address from the
        // instance further down.
        o.port = 0;
        // The lookup answers nothing for every name, so no setting arrives through it.
        server::ServerSettings settings = server::LoadServerSettings(o, [](const char*) { return std::nullopt; });
        settings.threads = 2;
        instance = std::make_unique<server::ServerInstance>(settings, log);
        instance->Start();
        {
            auto db = instance->Pool().Acquire();
            // The version must equal the one given to PatchNotes below, and there is a text for
            // each language in the parameter list.
            server::notes::SetPatchNotes(*db, "1.4.0", "English",
                                         "Version 1.4.0\n\n- Save your progress to the cloud and load it on another "
                                         "device.\n- Sign up with a nickname, or play expert maps as a guest.\n- The "
                                         "map store remembers what you searched for.");
            server::notes::SetPatchNotes(*db, "1.4.0", "Korean",
                                         "버전 1.4.0\n\n- 진행 상황을 클라우드에 저장하고 다른 기기에서 불러올 수 "
                                         "있습니다.\n- 닉네임으로 가입하거나 게스트로 전문가 맵을 플레이하세요.\n- 맵 "
                                         "스토어가 검색어를 기억합니다.");
        }
        http = std::make_unique<CurlHttpClient>();
        client = std::make_unique<Server>(*http, prefs, ServerAddress{instance->LoginUrl(), DefaultSignature});
        notes = std::make_unique<PatchNotes>(*client, prefs, "1.4.0", s.language);

        // The language is state shared by the whole process, which is why TearDown puts English
        // back.
        Localize::Default().SetSource(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)));
        Localize::SetCurrentLanguage(s.language);
        renderer = Renderer::Offscreen(s.w, s.h);
        ASSERT_NE(renderer, nullptr);
        GameHostOptions options;
        options.assetsDir = QUORVEL_ASSETS_DIR;
        options.generatedDir = QUORVEL_GENERATED_ASSETS_DIR;
        options.dataDir = dir;
        options.prefs = &prefs;
        options.languageGiven = true;
        // Each reading moves time on by 0.02 s, so the game's time does not depend on how fast the
        // machine is.
        options.clock = [this] { return clock += 0.02; };
        // Adds the online windows to the ordinary game interface. The pointers stored in `sign`
        // and `window` refer to objects in the host's scene and must not be used after the host is
        // gone.
        options.buildInterface = [this](SceneObject& root, ShellEnvironment& env, std::string& error) {
            if (!BuildGameInterface(root, env, error)) return false;
            env.server = client.get();
            root.AddComponent<HttpPump>(http.get());
            sign = &BuildUISign(root, env);
            SetSignInRoute(env, *sign);
            if (SceneObject* main = root.FindDescendant("Main")) BuildUICloud(*main, env);
            window = &BuildUIPatchNotes(root, env, notes.get());
            return true;
        };
        host = std::make_unique<GameHost>(*renderer, input, std::move(options));
        ASSERT_TRUE(host->FieldOk());
        // One frame of the driver: a moment for the network, the host's frame, a picture if one is
        // wanted, and only then the turn of the input, so that what was put in beforehand is still
        // there for the host.
        driver = std::make_unique<CanvasDriver>(host->InterfaceScene(), host->Interface(), [this](float dt) {
            http->Wait(std::chrono::milliseconds(1));
            host->Frame(dt);
            if (drawing) host->Draw();
            input.NewFrame();
        });
        ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 200));
        driver->RunFrames(2);
    }
    // Goes backwards through the dependencies: the driver uses the host's scene, the notes use the
    // client, the client uses the transfers. The folder is removed last, since the server and the
    // host were both given it for their data.
    void TearDown() override {
        driver.reset();
        host.reset();
        notes.reset();
        client.reset();
        http.reset();
        instance.reset();
        Localize::SetCurrentLanguage("English");
        fs::remove_all(dir);
    }
    // Tests `done` before each frame and once more after the last, so a condition met by the final
    // frame still counts.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver->RunFrames(1);
        }
        return done();
    }
    // Drawing is on for a single frame after the settling ones, which keeps the long runs cheap.
    // That frame is drawn even when no picture is to be saved. For example, "sign-in" at 800 x 360
    // in Korean is saved as sign-in-800x360-ko.png.
    void Shoot(const std::string& name) {
        driver->RunFrames(Settle);
        drawing = true;
        driver->RunFrames(1);
        drawing = false;
        if (shotDir.empty()) return;
        const Shot& s = GetParam();
        const std::string language = std::string(s.language) == "Korean" ? "ko" : "en";
        const fs::path file = shotDir / (name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + "-" + language + ".png");
        EXPECT_TRUE(renderer->Screenshot(file)) << file;
    }

    fs::path dir;
    fs::path shotDir;
    server::RequestLog log{[](const std::string&) {}};
    std::unique_ptr<server::ServerInstance> instance;
    Prefs prefs;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<Server> client;
    std::unique_ptr<PatchNotes> notes;
    double clock = 0.0;
    InputState input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<CanvasDriver> driver;
    bool drawing = false;
    UISign* sign = nullptr;
    UIPatchNotes* window = nullptr;
};

// Walks through the windows one after another in a single game, putting each away before the next
// is opened.
TEST_P(OnlineScreens, SignInCloudAndPatchNotes) {
    ShellEnvironment& env = host->Environment();
    Ignore(env.routes.signIn(true)).Forget();
    driver->RunFrames(2);
    ASSERT_TRUE(sign->Object().ActiveSelf());
    ASSERT_TRUE(sign->GuestShown());
    ASSERT_TRUE(driver->Tap("SignNick"));
    driver->Type("Marble");
    ASSERT_TRUE(driver->Tap("SignPassword"));
    driver->Type("secret12");
    Shoot("sign-up");

    ASSERT_TRUE(driver->Tap("SignSwitch"));
    Shoot("sign-in");
    // Escape closes the window and cancels the wait held by Ignore; the frames after it let the
    // closing finish before the menu is tapped.
    driver->PressKey(Key::Escape);
    driver->RunFrames(Settle);

    ASSERT_TRUE(driver->Tap("CloudButton"));
    Shoot("cloud-menu");
    ASSERT_TRUE(driver->Tap("CloudButton"));
    driver->RunFrames(Settle);

    env.routes.openPatchNotes();
    // The notes come from the server in a real request, so the overlay is watched for up to 2000
    // frames instead of waiting a fixed time.
    ASSERT_TRUE(RunUntil([&] { return !UIProgress::IsShown(host->InterfaceRoot()); }, 2000));
    ASSERT_TRUE(window->Object().ActiveSelf());
    Shoot("patch-notes");
}

INSTANTIATE_TEST_SUITE_P(Windows, OnlineScreens,
                         ::testing::Values(Shot{1280, 720, "English"}, Shot{1280, 720, "Korean"},
                                           Shot{800, 480, "English"}, Shot{800, 480, "Korean"}, Shot{800, 360, "English"},
                                           Shot{800, 360, "Korean"}),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                             // Gives names such as 1280x720Korean. GoogleTest wants them unique
                             // and made of letters, digits and underscores, so there is no dash.
                             return std::to_string(shot.param.w) + "x" + std::to_string(shot.param.h) +
                                    (std::string(shot.param.language) == "Korean" ? "Korean" : "English");
                         });

}  // namespace
}  // namespace qv::test
