// The whole game as a player goes through it, offscreen: from the splash to
// the main menu, world 1, level 1, easy; the level's recorded solution
// played with the arrow keys; the level-complete window; the next level.
// The progress is on disk afterwards, and the game started again shows
// level 2 unlocked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/game_host.h"
#include "game/tests/hosted_game.h"
#include "game/tests/recorded_clear.h"
#include "mapdata/progress/progress.h"
#include "play/replay.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/play_session.h"
#include "shell/game_interface.h"
#include "shell/splash.h"
#include "shell/ui_game_map.h"
#include "shell/ui_level.h"
#include "shell/ui_level_complete.h"
#include "shell/ui_main.h"
#include "shell/ui_world.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


class ShellJourney : public ::testing::Test, protected test::HostedGame {
protected:
    void SetUp() override { Start("journey", 1280, 720); }
    void TearDown() override { Stop(); }

    // From the main menu to the level's start overlay.
    void ChooseLevel(const char* level, const char* difficulty) {
        ASSERT_NE(Current<UIMain>(), nullptr);
        ASSERT_TRUE(driver->Tap("MainPlay"));
        ASSERT_TRUE(RunUntil([&] { return Current<UIWorld>() != nullptr; }, 10));
        driver->RunFrames(5);
        ASSERT_TRUE(driver->Tap("WorldCell1"));
        ASSERT_TRUE(RunUntil([&] { return Current<UILevel>() != nullptr; }, 10));
        driver->RunFrames(5);
        ASSERT_TRUE(driver->Tap(level));
        driver->RunFrames(20);
        ASSERT_TRUE(driver->Tap(difficulty));
        ASSERT_TRUE(RunUntil([&] { return Current<UIGameMap>() != nullptr; }, 10));
    }

    // Plays the recorded solution with the arrow keys from the start overlay.
    void PlaySolution(const std::string& solution) {
        driver->RunFrames(3);
        ASSERT_TRUE(Current<UIGameMap>()->IsWaiting());
        test::PlayRecordedClear(*driver, host->Interface(), input, Sim(), solution);
    }

};

TEST_F(ShellJourney, FromTheSplashThroughTheFirstLevelToTheNextAndBackAfterARestart) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    driver->RunFrames(2);
    ASSERT_NE(Current<UIMain>(), nullptr);
    EXPECT_FALSE(host->StartupReport().empty());
    EXPECT_FALSE(host->GetProgress().GetUnlockLevel(1, 2));

    ChooseLevel("Level1", "Easy");
    PlaySolution(test::CampaignSolution(1, 1));
    ASSERT_TRUE(Sim().IsComplete()) << "the recorded solution clears level 1";
    // The first clear is the best: its replay is kept once it played back
    // headless, beside the document it names.
    host->GetReplays().Wait();
    EXPECT_EQ(host->GetReplays().LastOutcome().rfind("kept as", 0), 0u) << host->GetReplays().LastOutcome();
    const World::Target first{1, 1, World::Easy};
    std::string error;
    const std::optional<Replay> kept = Replay::Parse(ReadText(host->GetReplays().ReplayPath(first)), error);
    ASSERT_TRUE(kept.has_value()) << error;
    EXPECT_EQ(kept->MismatchWith(ReadText(host->GetReplays().DocumentPath(first))), "");
    UILevelComplete* complete = Ui().FindWindow<UILevelComplete>();
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(RunUntil([&] { return complete->Object().ActiveSelf() && complete->SequenceDone(); }, 400));
    if (const char* shots = std::getenv("QUORVEL_SCREENSHOT_DIR")) renderer->Screenshot(fs::path(shots) / "level-complete.png");
    ASSERT_TRUE(driver->Tap("LevelCompleteNext"));
    driver->RunFrames(5);
    EXPECT_FALSE(complete->Object().ActiveSelf());
    ASSERT_NE(Current<UIGameMap>(), nullptr);
    EXPECT_EQ(Current<UIGameMap>()->WorldMap(), (World::Target{1, 2, World::Easy}));
    EXPECT_TRUE(Current<UIGameMap>()->IsWaiting()) << "level 2 waits behind its start overlay";

    // Home from the pause window: the level list shows the world again.
    driver->PressKey(Key::Escape);
    driver->RunFrames(5);
    ASSERT_TRUE(driver->Tap("PauseHome"));
    ASSERT_TRUE(RunUntil([&] { return Current<UILevel>() != nullptr; }, 20));
    Close();

    EXPECT_TRUE(fs::exists(dir / "data.dat"));
    Progress onDisk(ProgressLocation::InFolder(dir));
    onDisk.Open();
    EXPECT_TRUE(onDisk.GetLevel(1, 1).easy);
    EXPECT_TRUE(fs::exists(dir / BestTimes::FileName));

    Open();
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    EXPECT_TRUE(host->GetProgress().GetUnlockLevel(1, 2)) << "a restart of the game shows level 2 unlocked";
    ChooseLevel("Level2", "Easy");
    EXPECT_EQ(Current<UIGameMap>()->WorldMap(), (World::Target{1, 2, World::Easy}));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A player's first run on a machine with no server of its own: the game
// runs one inside itself and logs in to it at start-up, and a second run
// finds the same server data (the accounts made there) again.
class OnlineJourney : public ::testing::Test, protected test::HostedGame {
protected:
    void SetUp() override {
        online = true;
        Start("online", 1280, 720);
    }
    void TearDown() override { Stop(); }
    bool Connected() {
        return RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return host->GetServer().IsConnected();
            },
            3000);
    }
};

TEST_F(OnlineJourney, TheGameLogsInToTheServerInsideIt) {
    Open();
    ASSERT_TRUE(endpoint->Embedded());
    ASSERT_TRUE(Connected());
    std::optional<std::string> signedUp;
    auto signUp = [](Server& server, std::optional<std::string>& out) -> Task<> {
        out = co_await server.SignUp("journey", "pw pw");
    };
    signUp(host->GetServer(), signedUp).Forget();
    ASSERT_TRUE(RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return signedUp.has_value();
        },
        3000));
    EXPECT_EQ(*signedUp, "");
    EXPECT_TRUE(host->GetServer().HasUserToken());
    Close();
    // The next run: the token is the player's, the server's data is kept.
    Open();
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(host->GetServer().HasUserToken());
    EXPECT_TRUE(std::filesystem::exists(dir / "server" / "quorvel.db"));
}

}  // namespace
}  // namespace qv
