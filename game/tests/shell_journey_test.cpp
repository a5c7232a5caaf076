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
#include "shell/online/expert/expert.h"
#include "shell/online/expert/expert_data.h"
#include "shell/online/expert/ui_expert.h"
#include "shell/online/expert/ui_expert_list.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/online/store/ui_map_store_list.h"
#include "shell/online/store/ui_map_store_rate.h"
#include "shell/online/store/ui_map_viewer.h"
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

// The whole online round through the game: an account, the store's list
// from the server inside the game, a seed map played with its recorded clear
// on the game screen, the rating asked once, and the clear's time verified by
// the server from the replay the game sent with it.
TEST_F(OnlineJourney, AStoreMapPlayedThroughTheGameKeepsAVerifiedTime) {
    Open();
    ASSERT_TRUE(Connected());
    std::optional<std::string> signedUp;
    auto signUp = [](Server& server, std::optional<std::string>& out) -> Task<> {
        out = co_await server.SignUp("roundtrip", "pw pw");
    };
    signUp(host->GetServer(), signedUp).Forget();
    ASSERT_TRUE(RunUntil([&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); return signedUp.has_value(); }, 3000));
    ASSERT_EQ(*signedUp, "");
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    driver->RunFrames(2);
    ASSERT_NE(Current<UIMain>(), nullptr);

    ASSERT_TRUE(driver->Tap("MainMapStore"));
    UIMapStore* store = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        store = Current<UIMapStore>();
        return store != nullptr && store->GetParts().mapList->Items().size() == 20;
    }, 3000)) << (store == nullptr ? std::string("no store scene") : std::to_string(store->GetParts().mapList->Items().size()) + " entries");

    // A seed map of the list, with its recorded clear.
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json seed = nlohmann::json::parse(text.str());
    std::optional<MapStore::Item> chosen;
    std::string keys;
    for (const MapStore::Item& item : store->GetParts().mapList->Items()) {
        for (const nlohmann::json& m : seed.at("maps")) {
            if (chosen || m.value("name", "") != item.name || m.value("replay", "").empty()) continue;
            std::string why;
            const auto replay = Replay::Parse(m.at("replay").get<std::string>(), why);
            if (replay) chosen = item, keys = replay->keys;
        }
    }
    ASSERT_TRUE(chosen.has_value());
    store->OnClickListItem(*chosen);
    UIMapViewer* viewer = store->GetParts().preview;
    ASSERT_TRUE(RunUntil([&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); return viewer->Object().ActiveSelf() && viewer->DownloadedMap().map.has_value(); }, 3000));
    driver->RunFrames(10);
    ASSERT_TRUE(driver->Tap("MapViewerPlay"));
    ASSERT_TRUE(RunUntil([&] { return Current<UIGameMap>() != nullptr; }, 20));
    driver->RunFrames(3);
    ASSERT_TRUE(Current<UIGameMap>()->IsWaiting());
    test::PlayRecordedClear(*driver, host->Interface(), input, Sim(), keys);
    ASSERT_TRUE(Sim().IsComplete()) << "the seed map's recorded clear clears it in the game";

    UIMapStoreRate* rate = Ui().FindWindow<UIMapStoreRate>();
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(RunUntil([&] { return rate->Object().ActiveSelf(); }, 200));
    driver->RunFrames(10);
    ASSERT_TRUE(driver->Tap("4"));

    // The server played the replay through and keeps the time.
    std::optional<nlohmann::json> board;
    auto ask = [](Server& server, std::string token, std::optional<nlohmann::json>& out) -> Task<> {
        Server::Fields fields;
        fields["board"] = "store";
        fields["token"] = token;
        out = co_await server.Send("GetBestTimes", fields);
    };
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!board || board->value("top", nlohmann::json::array()).empty()) {
            if (!board || board->contains("status")) {
                board.reset();
                ask(host->GetServer(), chosen->token, board).Forget();
            }
            return false;
        }
        return true;
    }, 3000));
    EXPECT_EQ(board->at("top").at(0).at("nick"), "roundtrip");
    EXPECT_EQ(board->at("mine").at("rank"), 1);
}

// The author's route of a store map watched in the game window, on frames of
// uneven length as a desktop gives them: each frame runs one step of the
// route, so the watch clears the map as the server's check did.
TEST_F(OnlineJourney, TheAuthorsRouteWatchedOnUnevenFramesClearsTheMap) {
    Open();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    driver->RunFrames(2);
    ASSERT_TRUE(driver->Tap("MainMapStore"));
    UIMapStore* store = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        store = Current<UIMapStore>();
        return store != nullptr && store->GetParts().mapList->Items().size() == 20;
    }, 3000));
    store->OnClickListItem(store->GetParts().mapList->Items().at(0));
    UIMapViewer* viewer = store->GetParts().preview;
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return viewer->Object().ActiveSelf() && viewer->DownloadedMap().map.has_value();
    }, 3000));
    driver->RunFrames(20);
    viewer->OnClickTimes();
    viewer->OnClickWatch();
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Current<UIGameMap>() != nullptr && Current<UIGameMap>()->Watching();
    }, 3000));
    const double frames[] = {0.013, 0.041, 0.02, 0.007, 0.033};
    for (int i = 0; i < 6000 && !Sim().IsComplete(); ++i) {
        host->Frame(frames[i % 5]);
        input.NewFrame();
    }
    EXPECT_TRUE(Sim().IsComplete()) << "the watched route clears the map";
    EXPECT_EQ(host->Deaths(), 0);
}

// An expert map through the game: the list from the server inside the game,
// a map opened in the viewer and played with its recorded clear, the list's
// counts fresh from the clear's answer, and the clear's time verified.
TEST_F(OnlineJourney, AnExpertMapPlayedThroughTheGameCountsItsClear) {
    Open();
    ASSERT_TRUE(Connected());
    std::optional<std::string> signedUp;
    auto signUp = [](Server& server, std::optional<std::string>& out) -> Task<> {
        out = co_await server.SignUp("expertrun", "pw pw");
    };
    signUp(host->GetServer(), signedUp).Forget();
    ASSERT_TRUE(RunUntil([&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); return signedUp.has_value(); }, 3000));
    ASSERT_TRUE(RunUntil([&] { return host->GetSplash().IsDone(); }, 100));
    driver->RunFrames(2);

    ASSERT_TRUE(driver->Tap("MainExpert"));
    UIExpert* expert = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        expert = Current<UIExpert>();
        return expert != nullptr && expert->GetExpert()->List().size() == 26;
    }, 3000));
    driver->RunFrames(10);
    const std::shared_ptr<ExpertData> first = expert->GetExpert()->List().at(0);
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/Seed/Maps.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string keys;
    const nlohmann::json seed = nlohmann::json::parse(text.str());
    for (const nlohmann::json& m : seed.at("maps")) {
        if (m.value("kind", "") != "expert" || m.value("name", "") != first->name) continue;
        std::string why;
        keys = Replay::Parse(m.at("replay").get<std::string>(), why)->keys;
    }
    ASSERT_FALSE(keys.empty());

    ASSERT_TRUE(driver->Tap(std::string(UIExpertList::CellName) + "1"));
    driver->RunFrames(10);
    UIMapViewer* viewer = Ui().FindWindow<UIMapViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->Object().ActiveSelf()) << "the map opens in the viewer";
    driver->RunFrames(10);
    ASSERT_TRUE(driver->Tap("MapViewerPlay"));
    ASSERT_TRUE(RunUntil([&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); return Current<UIGameMap>() != nullptr; }, 2000));
    driver->RunFrames(3);
    ASSERT_TRUE(Current<UIGameMap>()->IsWaiting());
    test::PlayRecordedClear(*driver, host->Interface(), input, Sim(), keys);
    ASSERT_TRUE(Sim().IsComplete());
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Current<UIExpert>() != nullptr && first->clearCount == 1;
    }, 3000)) << "back on the list with the clear counted";
    EXPECT_EQ(first->playCount, 1);

    std::optional<nlohmann::json> board;
    auto ask = [](Server& server, std::string token, std::optional<nlohmann::json>& out) -> Task<> {
        Server::Fields fields;
        fields["board"] = "expert";
        fields["token"] = token;
        out = co_await server.Send("GetBestTimes", fields);
    };
    ask(host->GetServer(), first->token, board).Forget();
    ASSERT_TRUE(RunUntil([&] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); return board.has_value(); }, 3000));
    ASSERT_EQ(board->value("top", nlohmann::json::array()).size(), 1u) << board->dump();
    EXPECT_EQ(board->at("top").at(0).at("nick"), "expertrun");
}

}  // namespace
}  // namespace qv
