#pragma once
// One map played on the desktop, drawn into a renderer (a window or an
// offscreen image): the play session with the generated block and interface
// atlases, the effect pools with their visuals, the cameras and their
// framing, the ball's input from the frame's input state, the start overlay
// (the simulator's ready gate), the completion banner and the heads-up line.
//
// Per frame: Frame(seconds) after the frame's input has been fed, then
// Draw(). The backdrop and the map's still tiles are kept in a layer texture
// between frames (a tile with a moving body is never kept); only what moves
// or changes is drawn over it, and the frame is the same as drawn afresh. The shell reads the input state it was given; the window (or a
// test) owns and feeds it.
//
// Readability on small screens: the ball is drawn larger with a trail and a
// death burst (BallLook), the heads-up line keeps off the field (see
// PlayHud::Place: when it needs a band along the top, the field is drawn
// below it), and the colour-blind setting lays symbols over colour-coded
// tiles (ColourMarks). The assist speed plays the game slower through the
// engine's time scale; the play time still counts simulation steps, so a
// slower run reports the time a full-speed run with the same steps would.
//
// Keys: a tap, a click or an arrow key removes the start overlay; Enter or
// Space after completion, or R at any time, plays the map again from its
// start overlay. A death restarts by itself (the simulator does it).
#include <filesystem>
#include <memory>
#include <string>

#include "ball/input_state_control_source.h"
#include "engine/assets/content_folders.h"
#include "engine/input/input_state.h"
#include "engine/sprite/camera.h"
#include "engine/sprite/sprite_atlas.h"
#include "fx/sprites.h"
#include "game/ball_look.h"
#include "game/colour_marks.h"
#include "game/effect_visuals.h"
#include "game/frame_client.h"
#include "game/play_hud.h"
#include "mapdata/tiled.h"
#include "ui/letter_box.h"
#include "ui/main_camera.h"
#include "ui/cameras.h"
#include "ui/new_ui_fit_screen.h"

namespace qv {

class Canvas;
class IAudioMixer;
class PlayContext;
class PlaySession;
class Renderer;
class Scene;
class SceneLayerCache;

struct PlayShellOptions {
    // The folder with Jsons/ and Templates/ (the shipped catalogue and templates).
    std::filesystem::path assetsDir = DefaultContentFolder(ContentKind::Assets);
    // The generated content: Atlas/, Sounds/, Music/.
    std::filesystem::path generatedDir = DefaultContentFolder(ContentKind::Generated);
    // The cue service's mixer (not owned; null plays no sound).
    IAudioMixer* mixer = nullptr;
    // The level's title on the start overlay.
    std::string title;
    // Played inside the game's shell: its screens start levels on the
    // session, gate the start and handle the keys; the shell draws only the
    // field, the heads-up line (when asked) and the interface layer.
    bool hosted = false;
    // Symbols over colour-coded tiles.
    bool colourBlind = false;
    // The assist speed in percent: one of PlayShell::AssistSpeeds.
    int speedPercent = 100;
};

class PlayShell : public IFrameClient {
public:
    // The game speeds a player may choose, in percent.
    static constexpr int AssistSpeeds[] = {100, 90, 75, 60};
    static bool IsAssistSpeed(int percent);

    PlayShell(Renderer& renderer, const InputState& input, PlayShellOptions options);
    ~PlayShell() override;
    PlayShell(const PlayShell&) = delete;
    PlayShell& operator=(const PlayShell&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // What could not be loaded when !Ok().
    enum class Failure { None, Atlas, Catalogue, Effects };
    Failure Failed() const { return failure_; }

    // Puts the document on the game map and starts play behind the start
    // overlay. False when the map has no tiles to play.
    bool Load(const Tiled& document);
    void SetTitle(std::string title) { title_ = std::move(title); }

    // One frame of `seconds` of real time.
    void Frame(double seconds) override;
    // Draws the frame (the caller presents it).
    void Draw() override;

    bool OverlayVisible() const { return overlayVisible_; }
    void DismissOverlay() override { overlayVisible_ = false; }
    // Resets the map and plays it again from the start overlay.
    void Replay();
    bool IsComplete() const { return complete_; }
    double CompleteTime() const { return completeTime_; }
    int Deaths() const { return deaths_; }
    void ResetDeaths() { deaths_ = 0; }
    // The heads-up line over the field (always drawn unless hosted).
    void SetHudVisible(bool visible) { hudVisible_ = visible; }
    bool HudVisible() const { return hudVisible_; }
    // The screen-space interface: the scene's interface layer through the
    // interface camera (hosted shells draw it after Draw()).
    void DrawInterface();

    // The colour-blind symbols on or off.
    void SetColourBlind(bool on) { marks_.SetEnabled(on); }
    bool ColourBlind() const { return marks_.Enabled(); }
    const ColourMarks& Marks() const { return marks_; }

    // The assist speed: false (and no change) unless one of AssistSpeeds.
    // It is the engine's time scale whenever play runs: a pause that set the
    // scale to 0 resumes at it (RunningTimeScale()), and any other scale is
    // put back to it at the next frame.
    bool SetSpeedPercent(int percent);
    int SpeedPercent() const { return speedPercent_; }
    double RunningTimeScale() const { return speedPercent_ / 100.0; }

    // Where the heads-up line is drawn (screen pixels), as laid out by the
    // last frame.
    const PlayHud::Placement& HudPlacement() const { return hudPlacement_; }
    // What the heads-up line shows at the next Draw.
    PlayHud::State HudState() const;
    // The map's rectangle on the screen (pixels), as the main camera shows it.
    Rect FieldOnScreen() const;
    const BallLook& GetBallLook() const { return ballLook_; }

    // The screen's safe area in renderer pixels; the whole target unless set.
    void SetSafeArea(const Rect& safeArea) {
        safeArea_ = safeArea;
        hasSafeArea_ = true;
    }

    PlaySession& Session() { return *session_; }
    // The session's context; null while the session is being taken down.
    PlayContext* Context();
    Scene& GetScene();
    Camera& MainView() { return main_; }
    Camera& UIView() { return ui_; }
    MainCamera& Framing() { return mainCamera_; }
    const NewUIFitScreen& Fit() const { return fit_; }
    // The interface canvas fitted to the screen with the cameras each frame
    // (not owned; null: none).
    // Touches that go down on one of its controls are not the ball's.
    void SetInterface(Canvas* canvas);
    Cameras& GetCameras() { return cameras_; }
    const SpriteAtlas* BlockAtlas() const { return blockAtlas_.get(); }
    const SpriteAtlas* UIAtlas() const { return uiAtlas_.get(); }
    // The kept layer of the field; off draws every frame afresh.
    SceneLayerCache& FieldLayer() { return *fieldLayer_; }

private:
    void SyncScreen();
    void HandleInput();
    void OnPreStart();
    void DrawBackground();
    void LayOutField();
    void ApplySpeed();

    Renderer* renderer_;
    const InputState* input_;
    PlayShellOptions options_;
    std::string error_;
    Failure failure_ = Failure::None;
    bool hudVisible_ = true;
    Canvas* interface_ = nullptr;
    std::string title_;
    std::unique_ptr<SpriteAtlas> blockAtlas_;
    std::unique_ptr<SpriteAtlas> uiAtlas_;
    std::unique_ptr<AtlasSprites> blockSprites_;
    std::unique_ptr<AtlasSprites> uiSprites_;
    std::unique_ptr<PlaySession> session_;
    Camera main_;
    Camera ui_;
    Cameras cameras_;
    MainCamera mainCamera_{main_, cameras_};
    NewUIFitScreen fit_;
    LetterBox letterBox_;
    InputStateControlSource source_;
    EffectVisuals visuals_;
    BallLook ballLook_{nullptr};
    ColourMarks marks_{nullptr};
    PlayHud::Placement hudPlacement_;
    int speedPercent_ = 100;
    std::unique_ptr<SceneLayerCache> fieldLayer_;
    PlayHud hud_;
    Rect safeArea_;
    bool hasSafeArea_ = false;
    bool hooked_ = false;
    bool overlayVisible_ = true;
    bool complete_ = false;
    double completeTime_ = 0.0;
    int deaths_ = 0;
    bool ballWasDead_ = false;
    double clock_ = 0.0;
};

}  // namespace qv
