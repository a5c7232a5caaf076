// The whole game in one host, offscreen: start-up reaches the interface the
// shell builds, and a start-up that misses what play needs ends in the error
// screen (named, logged, with a working Quit) instead of an endless splash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/game_host.h"
#include "shell/splash.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/label.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class GameHostTest : public ::testing::Test {
protected:
    // The name of a parameterised test contains a slash, so its folder is nested and its parents
    // have to be created as well. Removing the folder first clears what a broken-off run may have
    // left.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorvel-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        renderer = Renderer::Offscreen(1280, 720);
        ASSERT_NE(renderer, nullptr);
    }
    // The host goes first, so it is no longer using the data folder when that is deleted, nor the
    // renderer, input and preferences it was given.
    void TearDown() override {
        host.reset();
        fs::remove_all(dir);
    }
    // The host gets a builder that makes no interface and just notes the environment it was
    // handed. `built` therefore stays null unless start-up got as far as calling it.
    void Start(const fs::path& assets = QUORVEL_ASSETS_DIR) {
        GameHostOptions o;
        o.assetsDir = assets;
        o.generatedDir = QUORVEL_GENERATED_ASSETS_DIR;
        o.dataDir = dir / "data";
        o.prefs = &prefs;
        o.logHint = "the terminal";
        o.buildInterface = [this](SceneObject&, ShellEnvironment& env, std::string&) {
            built = &env;
            return true;
        };
        host = std::make_unique<GameHost>(*renderer, input, std::move(o));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.NewFrame();
            host->Frame(0.02);
        }
    }
    // A copy of the shipped assets with one file replaced.
    fs::path AssetsWith(const fs::path& file, const std::string& text) {
        const fs::path copy = dir / "assets";
        fs::copy(QUORVEL_ASSETS_DIR, copy, fs::copy_options::recursive);
        // The file was copied just before, so its folder exists and its old content is cut off.
        // The stream closes with the statement, before the host reads the copy.
        std::ofstream(copy / file, std::ios::trunc) << text;
        return copy;
    }

    fs::path dir;
    Prefs prefs;
    InputState input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameHost> host;
    ShellEnvironment* built = nullptr;
    // Exists before the test body starts the host, so messages from the host's constructor are
    // caught as well.
    LogCapture log;
};

TEST_F(GameHostTest, StartUpBuildsTheInterfaceWithThePlayersProgressOpen) {
    Start();
    ASSERT_TRUE(host->FieldOk());
    // No frame has run yet: loading is finished inside the constructor. The splash is another
    // matter and needs the frames below, 40 × 0.02 = 0.8 seconds of them.
    EXPECT_TRUE(host->Startup().IsDone());
    EXPECT_FALSE(host->Startup().Failed());
    Frames(40);
    EXPECT_TRUE(host->GetSplash().IsDone());
    ASSERT_EQ(built, &host->Environment());
    EXPECT_TRUE(host->GetProgress().IsOpen());
    EXPECT_GT(host->GetCampaign().Count(), 0);
    // The splash removes its own objects from the scene when it is done.
    EXPECT_EQ(host->InterfaceScene().Find("SplashTitle"), nullptr);
    host->Draw();
}

// `file` is the asset to spoil, relative to the assets folder, and `named` the words by which the
// error must call it.
struct BrokenAsset {
    const char* file;
    const char* named;
};
class GameHostBrokenStart : public GameHostTest, public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(GameHostBrokenStart, EndsInTheErrorScreenNamingWhatIsMissing) {
    Start(AssetsWith(GetParam().file, "{ not json"));
    Frames(10);
    Splash& splash = host->GetSplash();
    EXPECT_FALSE(splash.IsDone());
    ASSERT_TRUE(splash.Failed());
    // The same words must turn up in three places: the splash's error, the log and the label on
    // the screen.
    EXPECT_EQ(splash.Error(), GetParam().named);
    EXPECT_EQ(built, nullptr);
    EXPECT_TRUE(log.Contains(std::string("start-up failed: ") + GetParam().named));
    const SceneObject* message = host->InterfaceScene().Find("ErrorMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<Label>()->Text().find(GetParam().named), std::string::npos);
    host->Draw();
    // Quit is pressed through the canvas as a player would, so the button has to be present and
    // wired up. The check before the tap shows that the failure alone does not ask to quit.
    CanvasDriver driver(host->InterfaceScene(), host->Interface());
    EXPECT_FALSE(host->WantsQuit());
    EXPECT_TRUE(driver.Tap("Quit"));
    EXPECT_TRUE(host->WantsQuit());
}

INSTANTIATE_TEST_SUITE_P(Assets, GameHostBrokenStart,
                         ::testing::Values(BrokenAsset{"Jsons/Objects.json", "object catalogue"},
                                           BrokenAsset{"Templates/Effects.json", "effect templates"},
                                           BrokenAsset{"Jsons/World.json", "world list"}),
                         [](const ::testing::TestParamInfo<BrokenAsset>& param) {
                             std::string name = param.param.named;
                             // Test names may hold letters, digits and underscores but no spaces,
                             // so "object catalogue" becomes "object_catalogue".
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

}  // namespace
}  // namespace qv
