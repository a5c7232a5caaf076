#pragma once
// The game screen's test layout over the headless shell: a main menu scene
// (first, shown), a level list that records what it is told to show, the
// game scene and its windows, the manager set up and the first frame run.
// The session's ball reads the session's scripted input.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "engine/scene/scene.h"
#include "mapdata/campaign/campaign.h"
#include "shell/build_ui_game_map.h"
#include "shell/build_ui_level_complete.h"
#include "shell/build_ui_pause.h"
#include "shell/build_ui_quit.h"
#include "shell/classic_target_view.h"
#include "shell/testing/shell_fixture.h"
#include "shell/ui_game_map.h"
#include "shell/ui_level_complete.h"
#include "shell/ui_pause.h"
#include "shell/ui_quit.h"
#include "ui/nav/ui.h"
#include "ui/nav/ui_scene.h"
#include "ui/toolkit/rect_layout.h"

namespace qv::test {

class MainMenuScene : public Cloneable<MainMenuScene, UIScene> {};

class LevelListScene : public Cloneable<LevelListScene, UIScene>, public IClassicTargetView {
public:
    void Set(const World::Target& target) override { shown.push_back(target); }
    std::vector<World::Target> shown;
};

struct GameScreen {
    ShellFixture f;
    UI* ui = nullptr;
    MainMenuScene* main = nullptr;
    LevelListScene* list = nullptr;
    UIGameMap* game = nullptr;
    UIPause* pause = nullptr;
    UILevelComplete* complete = nullptr;
    UIQuit* quit = nullptr;

    explicit GameScreen(int width = 1280, int height = 720) : f({}, width, height) {
        ui = &f.Root().AddComponent<UI>();
        main = &AddScene<MainMenuScene>("Main", true);
        list = &AddScene<LevelListScene>("LevelList", false);
        game = &BuildUIGameMap(f.Root(), f.Env());
        pause = &BuildUIPause(f.Root(), f.Env());
        complete = &BuildUILevelComplete(f.Root(), f.Env());
        quit = &BuildUIQuit(f.Root(), f.Env());
        f.Env().routes.showMainClearingBack = [this] { ui->ShowSceneAndClearBackward<MainMenuScene>(); };
        ui->Setup();
        f.Session().Context().SetInput(&f.Session().Input());
        f.Start();
    }

    template <typename T>
    T& AddScene(const char* name, bool active) {
        SceneObject& o = f.GetScene().CreateObject(name, &f.Root());
        o.AddComponent<RectLayout>().SetStretch();
        T& scene = o.AddComponent<T>();
        o.SetActive(active);
        return scene;
    }

    // The level list in front of the main menu, then the game scene.
    UIGameMap& Open(UIGameMap::Mode mode) {
        ui->ShowScene(*list);
        ui->ShowScene(*game);
        return game->SetMode(mode);
    }

    GameMapSimulator* Simulator() { return GameMap::CurrentSimulator(f.Session().Context()); }
    bool Active(const char* name) { return f.Driver().FindControl(name) != nullptr; }
    bool PauseOpen() { return pause->Object().ActiveSelf(); }
    bool CompleteOpen() { return complete->Object().ActiveSelf(); }
    double TimeScale() { return f.Session().GetEngine().GetTime().TimeScale(); }

    // Runs frames until `done` holds (at most `limit`); whether it did.
    template <typename Done>
    bool RunUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            f.Frames(1);
        }
        return done();
    }
};

// A campaign folder of its own (in `folder`): `worlds` world names and, for
// each listed (world, level), the shipped world 1 level 1 documents. A
// Campaign over it and the fixture's progress stands in for the shipped one
// (env.campaign).
class CampaignFolder {
public:
    CampaignFolder(const std::filesystem::path& folder, int worlds, const std::vector<std::pair<int, int>>& levels);
    ~CampaignFolder();
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace qv::test
