#pragma once
// The scene every level is played in, whatever its origin: a classic level
// from the level list, an expert or store map, or the editor's play test.
// The opener shows the scene, sets the mode (SetMode) and calls one of the
// Play forms; the mode belongs to this scene (one per interface).
//
// The screen holds the simulator back while its start overlay shows (the
// simulator's ready gate), keeps the colour switch across restarts (the
// simulator's start listener switches block colours off again), shows the
// level's title and the first-world hints, and offers the pause window
// (back key, on-screen pause, focus loss) and a restart button.
//
// A clear runs the mode's flow: Classic records the best time, waits 500 ms
// of scaled time, opens the level-complete window and plays the next level
// (past the last world: the main menu with nothing behind it); Expert
// reports the clear and leaves after 600 ms; MapStore reports it, asks for
// a rating once per map and run (never for a map the account has rated),
// and leaves; Editor reports the play test, shows the upload button and the
// "can upload" message, and stays.
//
// The back key plays the button sound; in Editor mode it leaves the scene;
// once the level is complete it does nothing; otherwise it opens the pause
// window (skip enabled only for a classic level not yet completed in the
// progress with a rewarded video ready) and does what the player chose.
//
// Watching a route (Watch): the map plays at once with the route's key
// script as the ball's input, stepped as a headless run steps it (the
// script's step 0 is the first frame after the call), so the route clears
// the map exactly as the server's check of it did. The player's keys do
// nothing, nothing is recorded or reported, no time is kept; the back key,
// the pause button and the clear (after CompleteDelay) leave the scene. The
// game's own input source is back once the scene is left or plays again.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "mapdata/campaign/world.h"
#include "mapdata/loading/level_loader.h"
#include "shell/online_reports.h"
#include "shell/ui_game_map_mode.h"
#include "shell/ui_game_map_store_map.h"
#include "ui/nav/ui_scene.h"
#include "ball/scripted_control_input.h"
#include "shell/clear_recorder.h"

namespace qv {

class Button;
class GameMapSimulator;
class Label;
class PlayContext;
class SceneObject;
class UIGameMapTapToStart;
class UIGameMapTutorial;
struct ShellEnvironment;

class UIGameMap : public Cloneable<UIGameMap, UIScene> {
public:
    using Mode = UIGameMapMode;
    // Milliseconds from an expert clear to leaving the scene.
    static constexpr double CompleteDelay = 600.0;
    // Milliseconds (scaled) from a classic clear to the level-complete window.
    static constexpr double ClassicCompleteDelay = 500.0;

    struct Parts {
        Label* text = nullptr;  // the level title
        UIGameMapTapToStart* tapToStart = nullptr;
        UIGameMapTutorial* tutorial = nullptr;
        SceneObject* doubleTouchText = nullptr;
        Button* pauseButton = nullptr;
        Button* restartButton = nullptr;
    };

    UIGameMap();
    UIGameMap(const UIGameMap& other);
    ~UIGameMap() override;

    // Binds the scene to its parts and the shell, and hooks the session's
    // simulator (the ready gate and the start listener).
    void Setup(ShellEnvironment& env, const Parts& parts);
    // The editor's upload button (shown after a play test is cleared).
    void SetUploadButton(SceneObject* button) { uploadButton_ = button; }

    UIGameMap& SetMode(Mode mode);
    Mode GetMode() const { return mode_; }
    bool IsEditorMode() const { return mode_ == Mode::Editor; }

    // A classic level (through the campaign, which records the clear).
    UIGameMap& Play(const World::Target& target);
    // An expert map.
    UIGameMap& Play(const Tiled& tiled);
    // A store map: its token is kept for the reports.
    UIGameMap& Play(const UIGameMapStoreMap& map);
    // Starts what is on the game map (the editor's play test calls it).
    UIGameMap& Play();
    // Plays a store map with a route's key script (a replay's keys) as the
    // input; false (logged) when the map or the script cannot be played.
    bool Watch(const UIGameMapStoreMap& map, const std::string& keys);
    bool Watching() const { return watching_; }
    void SetToken(std::string token) { token_ = std::move(token); }
    // The played map's document as the server handed it out (an expert map's
    // JSON text): clears report their replay of it. Play(Tiled) forgets it.
    void SetDocumentText(std::string text) { documentText_ = std::move(text); }
    // The replay of the clear just made, of the document text set (empty
    // when none is set).
    std::string ClearReplay() const;
    const std::string& Token() const { return token_; }
    // Puts a document on the game map; false (logged) when it cannot be.
    bool LoadMap(const Tiled& tiled);

    void OnCompleteLevel(double playTime);

    void RGBTrigger();
    void EnableRGB();
    void DisableRGB();
    bool DisabledRGB() const { return disabledRGB_; }

    // The start overlay shows (the simulator waits for it).
    bool IsWaiting() const;
    // The back key and the on-screen pause.
    void Back();
    // The window lost the focus: pauses a level in play (Editor mode: leaves).
    void OnFocusLost();

    const World::Target& WorldMap() const { return worldMap_; }
    const std::string& Title() const { return title_; }
    bool Reviewed(const std::string& token) const;
    bool DoubleTouchShown() const;

    void OnEscapeKeyDown() override { Back(); }
    void OnShow() override;
    void OnPop() override;
    void OnPush() override;
    void Hide() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    PlayContext* Ctx() const;
    GameMapSimulator* Simulator() const;
    IOnlineReports& Online() const;
    void HookSimulator();
    void OnPreStart();
    void UpdateUI();
    void BeginLevel();
    // Gives the play context its own input source back after a watch.
    void StopWatching();
    // A watch's first frame is still to come: the simulator waits for it.
    bool WatchHeld() const;
    Task<> WatchComplete(CancellationToken token);
    // Records the play that starts now (a level begun, or begun again).
    void BeginRecording();
    // Hands a new best classic clear's recording to the replay keeper.
    void KeepBestClear(double playTime);
    void ShowDoubleTouch(bool show);
    CancellationToken FlowToken();
    void Restart();
    int SpeedPercent() const;

    Task<> PlayClassic(World::Target target, CancellationToken token);
    Task<> ClassicComplete(double playTime, CancellationToken token);
    Task<> ExpertComplete(CancellationToken token);
    Task<> StoreComplete(CancellationToken token);
    void EditorComplete(double playTime);
    Task<> Pause(CancellationToken token);

    ShellEnvironment* env_ = nullptr;
    Parts parts_;
    SceneObject* uploadButton_ = nullptr;
    Mode mode_ = Mode::None;
    LevelLoader levelLoader_;
    World::Target worldMap_;
    UIGameMapStoreMap userMap_;
    std::map<std::string, bool> reviewedList_;
    bool disabledRGB_ = false;
    bool skipping_ = false;
    // The level in play has been completed (or skipped).
    bool levelDone_ = false;
    std::string token_;
    std::string documentText_;
    std::string title_;
    const GameMapSimulator* hooked_ = nullptr;
    // Flows of the level in play (completion, pause): cancelled when the
    // scene is left.
    std::unique_ptr<CancellationSource> flows_;
    // Lets the simulator's hooks and the campaign's callback find out that
    // the scene is gone.
    std::shared_ptr<UIGameMap*> self_;
    mutable NullOnlineReports nullOnline_;
    // The play in progress as a key script (the session's recorder while
    // this scene plays).
    ClearRecorder recorder_;
    // The route being watched, and the source it stands in for.
    std::unique_ptr<ScriptedControlInput> route_;
    IControlInputSource* ownInput_ = nullptr;
    bool watching_ = false;
    int64_t watchOrigin_ = 0;
};

}  // namespace qv
