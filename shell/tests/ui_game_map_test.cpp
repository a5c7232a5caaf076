// The game scene's flows over the headless shell: a classic clear of the
// shipped first level with its recorded solution, the next-level flow at
// the ends of worlds, the hints, the back key, the colour switch across a
// restart, the store's rating and the editor's play test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ball/player.h"
#include "core/play_context.h"
#include "game_screen.h"
#include "mapdata/progress/progress.h"
#include "play/ascii_map.h"
#include "play/input_script.h"
#include "play/level_text.h"
#include "play/replay.h"
#include "shell/ui_game_map_next_target.h"
#include "shell/ui_game_map_tutorial.h"
#include "shell/ui_level_complete_star.h"
#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"
#include "ui/toolkit/label.h"
#include "tiles/color_block.h"

namespace qv::test {
namespace {

constexpr World::Target FirstLevel{1, 1, World::Easy};

// The recorded clear of the campaign's first level, easy.
std::string FirstLevelSolution() {
    std::ifstream in(std::filesystem::path(QUORVEL_SOURCE_DIR) / "levels" / "1" / "01-easy.txt");
    std::stringstream text;
    text << in.rdbuf();
    return LevelText::Parse(text.str()).solution;
}

// A small map with coloured blocks, a ball and a star out of its reach.
Tiled ColouredMap() {
    AsciiLegend legend = DefaultLegend();
    legend['#'].color = Color{0.2f, 0.6f, 0.9f, 1.0f};
    return AsciiDocument({"..........", "........*.", ".P........", "##########"}, legend);
}

TEST(NextClassicTarget, TheNextLevelThenTheNextWorldThenNone) {
    struct Case {
        World::Target cleared;
        int worlds;
        std::optional<World::Target> next;
    };
    const Case cases[] = {
        {{1, 1, 1}, 1, World::Target{1, 2, 1}},
        {{1, 20, 2}, 1, World::Target{1, 21, 2}},
        {{3, 21, 2}, 4, World::Target{4, 1, 2}},
        {{3, 21, 1}, 3, std::nullopt},
        {{1, 21, 1}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextClassicTarget(c.cleared, c.worlds), c.next) << c.cleared.world << "-" << c.cleared.level;
    }
}

// The whole classic path: the start overlay holds play, the recorded
// solution clears the level, the progress and the best time are recorded,
// the back key does nothing once the level is complete nor while the
// level-complete window animates, and Next Level starts level 2.
TEST(UIGameMap, ClassicClearOfTheFirstLevelShowsTheWindowAndNextLevelPlaysLevelTwo) {
    GameScreen s;
    s.Open(UIGameMap::Mode::Classic).Play(FirstLevel);
    s.f.Frames(5);
    GameMapSimulator* sim = s.Simulator();
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(s.game->IsWaiting());
    EXPECT_FALSE(sim->IsPlaying()) << "the start overlay holds the simulator";
    EXPECT_EQ(s.game->Title(), "1-1");
    EXPECT_EQ(s.f.View().title, "1-1");
    EXPECT_TRUE(s.f.View().hud);

    const InputScript script = InputScript::Parse(FirstLevelSolution());
    for (const KeyEvent& e : script.Events()) {
        const ControlKey key = e.direction < 0 ? ControlKey::Left : ControlKey::Right;
        if (e.pressed) {
            s.f.Session().Input().Press(e.step, key);
        } else {
            s.f.Session().Input().Release(e.step, key);
        }
    }
    s.f.Session().Input().Start();
    ASSERT_TRUE(s.f.Driver().Tap("TapToStart"));
    EXPECT_FALSE(s.game->IsWaiting());
    ASSERT_TRUE(s.RunUntil([&] { return sim->IsComplete(); }, 1500)) << "the recorded solution clears the level";
    EXPECT_TRUE(s.f.GetProgress().GetLevel(1, 1).easy);
    ASSERT_TRUE(s.f.GetBestTimes().Get(FirstLevel).has_value());
    EXPECT_GT(*s.f.GetBestTimes().Get(FirstLevel), 0.0);

    s.f.Driver().PressKey(Key::Escape);
    EXPECT_FALSE(s.PauseOpen()) << "the back key after completion does nothing";
    ASSERT_TRUE(s.RunUntil([&] { return s.CompleteOpen(); }, 40));
    s.f.Driver().PressKey(Key::Escape);
    s.f.Frames(10);
    EXPECT_TRUE(s.CompleteOpen()) << "the back key during the animation does nothing";
    EXPECT_FALSE(s.PauseOpen());
    EXPECT_EQ(s.ui->CurrentScene(), s.game);

    ASSERT_TRUE(s.RunUntil([&] { return s.complete->SequenceDone(); }, 200));
    auto star = [&](const char* name) {
        return s.f.Driver().FindControl(name)->GetComponent<UILevelCompleteStar>()->IsFilled();
    };
    EXPECT_TRUE(star("LevelCompleteEasyStar"));
    EXPECT_FALSE(star("LevelCompleteHardStar"));
    EXPECT_TRUE(s.Active("LevelCompletePlayTime"));
    EXPECT_TRUE(s.Active("LevelCompleteBestTime"));
    EXPECT_FALSE(s.Active("LevelCompleteAssist")) << "played at full speed";
    ASSERT_TRUE(s.f.Driver().Tap("LevelCompleteNext"));
    s.f.Frames(3);
    EXPECT_FALSE(s.CompleteOpen());
    EXPECT_EQ(s.game->WorldMap(), (World::Target{1, 2, World::Easy}));
    EXPECT_EQ(s.f.GetCampaign().LastPlayed(), (World::Target{1, 2, World::Easy}));
    EXPECT_EQ(s.game->Title(), "1-2");
    EXPECT_TRUE(s.game->IsWaiting()) << "a new level starts behind the overlay";
}

// Past level 21 the next world's level 1 follows when there is one; past
// the last world the main menu shows with nothing behind it.
class ClassicWorldEnd : public ::testing::TestWithParam<int> {};

TEST_P(ClassicWorldEnd, LevelTwentyOneOfWorldThree) {
    const int worlds = GetParam();
    GameScreen s;
    CampaignFolder folder(s.f.Folder(), worlds, {{3, 21}, {4, 1}});
    Campaign campaign(Assets(folder.Root()), s.f.GetProgress());
    ASSERT_TRUE(campaign.Load());
    s.f.Env().campaign = &campaign;
    s.f.View().runningTimeScale = 0.5f;  // the assist speed

    s.Open(UIGameMap::Mode::Classic).Play(World::Target{3, 21, World::Hard});
    s.f.Frames(2);
    ASSERT_EQ(campaign.LastPlayed(), (World::Target{3, 21, World::Hard}));
    campaign.OnCompleteLevel(20.0);  // the simulator's completion hook
    EXPECT_TRUE(s.f.GetProgress().GetLevel(3, 21).hard);
    s.f.Frames(30);
    if (worlds < 4) {
        EXPECT_EQ(s.ui->CurrentScene(), s.main);
        EXPECT_TRUE(s.ui->SceneStack().empty());
        EXPECT_FALSE(s.CompleteOpen());
        return;
    }
    ASSERT_TRUE(s.CompleteOpen());
    ASSERT_TRUE(s.RunUntil([&] { return s.complete->SequenceDone(); }, 200));
    ASSERT_TRUE(s.Active("LevelCompleteAssist"));
    EXPECT_EQ(s.f.Driver().FindControl("LevelCompleteAssist")->GetComponent<Label>()->Text(),
              StringBuild::Format(Localize::Get("UI/AssistSpeed"), 50));
    EXPECT_FALSE(s.f.GetBestTimes().Get(World::Target{3, 21, World::Hard}).has_value())
        << "an assisted clear is no best time";
    ASSERT_TRUE(s.f.Driver().Tap("LevelCompleteNext"));
    s.f.Frames(3);
    EXPECT_EQ(campaign.LastPlayed(), (World::Target{4, 1, World::Hard}));
    EXPECT_EQ(s.game->Title(), "4-1");
}

INSTANTIATE_TEST_SUITE_P(Worlds, ClassicWorldEnd, ::testing::Values(3, 4));

// The steering hint fades by level in world 1; world 2 level 1 shows the
// double-tap hint instead.
TEST(UIGameMap, HintsByWorldAndLevel) {
    struct Case {
        World::Target target;
        bool tutorial;
        float opacity;
        bool doubleTap;
    };
    const Case cases[] = {
        {{1, 3, 1}, true, 0.55f, false},
        {{1, 7, 1}, true, 0.0f, false},
        {{2, 1, 1}, false, 0.0f, true},
    };
    GameScreen s;
    CampaignFolder folder(s.f.Folder(), 2, {{1, 3}, {1, 7}, {2, 1}});
    Campaign campaign(Assets(folder.Root()), s.f.GetProgress());
    ASSERT_TRUE(campaign.Load());
    s.f.Env().campaign = &campaign;
    for (const Case& c : cases) {
        s.Open(UIGameMap::Mode::Classic).Play(c.target);
        s.f.Frames(2);
        SCOPED_TRACE(std::to_string(c.target.world) + "-" + std::to_string(c.target.level));
        EXPECT_EQ(s.Active("Tutorial"), c.tutorial);
        if (c.tutorial) {
            EXPECT_NEAR(s.f.Driver().FindControl("Tutorial")->GetComponent<UIGameMapTutorial>()->Opacity(), c.opacity,
                        1e-6f);
        }
        EXPECT_EQ(s.Active("DoubleTapHint"), c.doubleTap);
        EXPECT_EQ(s.game->DoubleTouchShown(), c.doubleTap);
    }
}

// The pause window: time stands still while it is open and play gets its
// running speed back on closing; Home leaves the scene, clears the map,
// hides the heads-up line and tells the level list the level last played.
// A level start and a restart clear the death count.
TEST(UIGameMap, PauseStopsTimeAndHomeReturnsToTheLevelList) {
    GameScreen s;
    s.f.View().runningTimeScale = 0.75f;
    s.f.View().deaths = 4;
    s.Open(UIGameMap::Mode::Classic).Play(FirstLevel);
    EXPECT_EQ(s.f.View().deaths, 0);
    s.f.Frames(1);
    ASSERT_TRUE(s.f.Driver().Tap("TapToStart"));
    s.f.Frames(5);
    ASSERT_TRUE(s.Simulator()->IsPlaying());
    s.f.View().deaths = 2;
    ASSERT_TRUE(s.f.Driver().Tap("GameMapRestart"));
    EXPECT_EQ(s.f.View().deaths, 0);
    s.f.Frames(3);
    ASSERT_TRUE(s.Simulator()->IsPlaying());

    ASSERT_TRUE(s.f.Driver().Tap("GameMapPause"));
    ASSERT_TRUE(s.PauseOpen());
    EXPECT_EQ(s.TimeScale(), 0.0);
    ASSERT_TRUE(s.f.Driver().Tap("PauseResume"));
    EXPECT_FALSE(s.PauseOpen());
    EXPECT_DOUBLE_EQ(s.TimeScale(), 0.75);

    s.game->OnFocusLost();
    s.f.Frames(1);
    ASSERT_TRUE(s.PauseOpen()) << "losing the focus pauses";
    s.f.Driver().PressKey(Key::Escape);
    EXPECT_FALSE(s.PauseOpen()) << "the back key closes the pause window";

    s.f.Driver().PressKey(Key::Escape);
    ASSERT_TRUE(s.PauseOpen());
    ASSERT_TRUE(s.f.Driver().Tap("PauseHome"));
    s.f.Frames(1);
    EXPECT_EQ(s.ui->CurrentScene(), s.list);
    ASSERT_EQ(s.list->shown.size(), 1u);
    EXPECT_EQ(s.list->shown[0], FirstLevel);
    EXPECT_FALSE(s.f.View().hud);
    EXPECT_FALSE(GameMap::IsPlaying(s.f.Session().Context()));
    EXPECT_DOUBLE_EQ(s.TimeScale(), 0.75);
}

// The skip button by mode and state.
TEST(UIGameMap, SkipButtonByModeAndState) {
    enum class Setup { Fresh, Completed, NoVideo };
    struct Case {
        const char* name;
        UIGameMap::Mode mode;
        Setup setup;
        bool skipShown;
        float opacity;
        bool colourSwitch;
    };
    const Case cases[] = {
        {"classic", UIGameMap::Mode::Classic, Setup::Fresh, true, 1.0f, false},
        {"classic completed", UIGameMap::Mode::Classic, Setup::Completed, true, 0.3f, false},
        {"classic without a video", UIGameMap::Mode::Classic, Setup::NoVideo, true, 0.3f, false},
        {"expert", UIGameMap::Mode::Expert, Setup::Fresh, true, 0.3f, false},
        {"store", UIGameMap::Mode::MapStore, Setup::Fresh, false, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen s;
        if (c.setup == Setup::Completed) s.f.GetProgress().SetLevelComplete(1, 1, World::Easy);
        if (c.setup == Setup::NoVideo) s.f.AdProvider().Rewarded()->SetCanShow(false);
        UIGameMap& game = s.Open(c.mode);
        if (c.mode == UIGameMap::Mode::Classic) {
            game.Play(FirstLevel);
        } else {
            game.Play(ColouredMap());
        }
        s.f.Frames(2);
        s.f.Driver().PressKey(Key::Escape);
        ASSERT_TRUE(s.PauseOpen());
        EXPECT_EQ(s.pause->SkipShown(), c.skipShown);
        EXPECT_EQ(s.Active("PauseSkip"), c.skipShown);
        if (c.skipShown) {
            EXPECT_FLOAT_EQ(s.pause->SkipOpacity(), c.opacity);
        }
        EXPECT_EQ(s.Active("PauseColorSwitch"), c.colourSwitch);
        if (c.colourSwitch) {
            // It pops in along x on real time, the game's time standing still.
            SceneObject& rgb = *s.f.Driver().FindControl("PauseColorSwitch");
            EXPECT_GT(rgb.LocalScale().x, 1.0f);
            s.f.Frames(15);
            EXPECT_FLOAT_EQ(rgb.LocalScale().x, 1.0f);
            EXPECT_FLOAT_EQ(rgb.LocalScale().y, 1.0f);
        }
        // A dimmed skip button shows no video.
        if (c.skipShown && c.opacity < 1.0f) {
            ASSERT_TRUE(s.f.Driver().Tap("PauseSkip"));
            EXPECT_TRUE(s.PauseOpen());
            EXPECT_FALSE(s.f.AdProvider().Rewarded()->Shown());
        }
    }
}

// Skipping after the rewarded video: the back key is ignored while it plays,
// the level counts as skipped, no best time is kept, and the classic
// completion flow follows.
TEST(UIGameMap, SkipAfterTheRewardedVideo) {
    GameScreen s;
    s.Open(UIGameMap::Mode::Classic).Play(FirstLevel);
    s.f.Frames(2);
    s.f.Driver().PressKey(Key::Escape);
    ASSERT_TRUE(s.PauseOpen());
    ASSERT_TRUE(s.f.Driver().Tap("PauseSkip"));
    NullRewardedAd* video = s.f.AdProvider().Rewarded();
    ASSERT_TRUE(video->Shown());
    s.f.Driver().PressKey(Key::Escape);
    EXPECT_TRUE(s.PauseOpen()) << "the back key waits for the video";
    video->EarnReward();
    video->Close();
    s.f.Frames(3);
    EXPECT_FALSE(s.PauseOpen());
    EXPECT_TRUE(s.f.GetProgress().GetLevel(1, 1).skip);
    EXPECT_FALSE(s.f.GetBestTimes().Get(FirstLevel).has_value());
    ASSERT_TRUE(s.RunUntil([&] { return s.CompleteOpen(); }, 40));
}

// With the colour switch off, a restart after a death keeps the blocks'
// colours off; switching it on again restores them.
TEST(UIGameMap, ColourSwitchOffSurvivesADeathRestart) {
    GameScreen s;
    s.Open(UIGameMap::Mode::MapStore).Play(UIGameMapStoreMap{ColouredMap(), "token", false, ""});
    s.f.Frames(1);
    ASSERT_TRUE(s.f.Driver().Tap("TapToStart"));
    s.f.Frames(3);
    GameMap& map = s.f.Session().Map();
    ASSERT_FALSE(map.Sorted().normals.empty());
    auto colour = [&] { return map.Sorted().normals.front()->Object().GetComponent<ColorBlock>()->MainColor(); };
    const Color authored = colour();

    s.f.Driver().PressKey(Key::Escape);
    ASSERT_TRUE(s.f.Driver().Tap("PauseColorSwitch"));
    EXPECT_FALSE(s.PauseOpen());
    EXPECT_TRUE(s.game->DisabledRGB());
    const Color off = colour();
    ASSERT_NE(off, authored);

    // Whatever gave the blocks their colours back during play (a block's own
    // reset), the restart switches them off again.
    GameMap::EnableRGB(s.f.Session().Context());
    ASSERT_EQ(colour(), authored);
    Player* ball = s.f.Session().Ball();
    ASSERT_NE(ball, nullptr);
    ball->Die();
    ASSERT_TRUE(s.RunUntil([&] { return s.Simulator()->IsPlaying() && !s.f.Session().Ball()->IsDead(); }, 60));
    s.f.Frames(3);
    EXPECT_EQ(colour(), off);

    s.game->RGBTrigger();
    EXPECT_EQ(colour(), authored);
}

class FakeOnline : public IOnlineReports {
public:
    void CompleteExpert(const std::string& token, const std::string& replay) override {
        expert.push_back(token);
        replays.push_back(replay);
    }
    void CompleteMap(const std::string& token, const std::string& replay) override {
        completed.push_back(token);
        replays.push_back(replay);
    }
    void RateMap(const std::string& token, int rating) override { rated.emplace_back(token, rating); }
    void CompleteEditorMap(double playTime, const std::string& replay) override {
        editor.push_back(playTime);
        replays.push_back(replay);
    }
    Task<int> AskRating() override {
        ++asked;
        co_return 4;
    }
    std::vector<std::string> expert;
    std::vector<std::string> completed;
    std::vector<std::pair<std::string, int>> rated;
    std::vector<double> editor;
    std::vector<std::string> replays;
    int asked = 0;
};

// A store map is rated once per run; a map the account rated never asks.
// Each clear is reported and leaves the scene.
TEST(UIGameMap, StoreMapIsRatedOnlyOnce) {
    GameScreen s;
    FakeOnline online;
    s.f.Env().online = &online;
    const std::string text = ColouredMap().ToJson();
    const UIGameMapStoreMap maps[] = {
        {ColouredMap(), "first", false, text},
        {ColouredMap(), "first", false, ""},
        {ColouredMap(), "rated", true, text},
    };
    for (const UIGameMapStoreMap& map : maps) {
        s.Open(UIGameMap::Mode::MapStore).Play(map);
        s.f.Frames(2);
        s.game->OnCompleteLevel(3.5);
        s.f.Frames(2);
        EXPECT_EQ(s.ui->CurrentScene(), s.list);
    }
    EXPECT_EQ(online.completed, (std::vector<std::string>{"first", "first", "rated"}));
    EXPECT_EQ(online.asked, 1);
    EXPECT_EQ(online.rated, (std::vector<std::pair<std::string, int>>{{"first", 4}}));
    EXPECT_TRUE(s.game->Reviewed("first"));
    // Each clear carries its replay of the document as the server handed it
    // out, when the screen was given that text.
    ASSERT_EQ(online.replays.size(), 3u);
    std::string why;
    const auto replay = Replay::Parse(online.replays[0], why);
    ASSERT_TRUE(replay) << why;
    EXPECT_EQ(replay->MismatchWith(text), "");
    EXPECT_EQ(online.replays[1], "");
    EXPECT_EQ(online.replays[2], online.replays[0]);
}

// Expert clears are reported and leave after the delay; in editor mode the
// back key leaves without a pause window and the level stays loaded.
TEST(UIGameMap, ExpertAndEditorModes) {
    GameScreen s;
    FakeOnline online;
    s.f.Env().online = &online;
    UIGameMap& game = s.Open(UIGameMap::Mode::Expert).Play(ColouredMap());
    game.SetToken("expert-token");
    game.SetDocumentText(ColouredMap().ToJson());
    s.f.Frames(2);
    game.OnCompleteLevel(2.0);
    EXPECT_EQ(online.expert, (std::vector<std::string>{"expert-token"}));
    EXPECT_NE(online.replays.back(), "");
    s.f.Frames(20);
    EXPECT_EQ(s.ui->CurrentScene(), s.game) << "leaves only after the delay";
    s.f.Frames(15);
    EXPECT_EQ(s.ui->CurrentScene(), s.list);

    s.Open(UIGameMap::Mode::Editor).Play(ColouredMap());
    s.f.Frames(2);
    s.f.Driver().PressKey(Key::Escape);
    EXPECT_FALSE(s.PauseOpen());
    EXPECT_EQ(s.ui->CurrentScene(), s.list);
    EXPECT_FALSE(s.f.Session().Map().Sorted().normals.empty()) << "the editor's level stays loaded";
}

}  // namespace
}  // namespace qv::test
