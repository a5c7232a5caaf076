#include "game/play_shell.h"

#include <algorithm>

#include "ball/player.h"
#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_layer_cache.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "fx/audio.h"
#include "fx/effect.h"
#include "play/play_session.h"
#include "shell/build_ui_game_map.h"
#include "ui/cameras.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/ui_layer.h"

namespace qv {

namespace {

// Sprites of objects that no moving body carries: those of a dynamic or
// kinematic body move by themselves and are drawn live.
bool OnStillBody(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* body = o->GetComponent<RigidBody>()) return body->Type() == BodyType::Static;
    }
    return true;
}

std::unique_ptr<SpriteAtlas> LoadAtlas(const std::filesystem::path& index, Renderer& renderer, std::string& error) {
    auto loaded = SpriteAtlas::Load(index);
    if (!loaded.Ok()) {
        error = "the sprite atlas " + index.string() + " cannot be read: " + loaded.Error();
        return nullptr;
    }
    std::unique_ptr<SpriteAtlas> atlas = std::move(loaded.Value());
    if (!renderer.LoadAtlas(*atlas)) {
        error = "the atlas image " + atlas->ImagePath().string() + " cannot be loaded";
        return nullptr;
    }
    return atlas;
}

}  // namespace

PlayShell::PlayShell(Renderer& renderer, const InputState& input, PlayShellOptions options)
    : renderer_(&renderer),
      input_(&input),
      options_(std::move(options)),
      title_(options_.title),
      source_(
          input, [this](float screenX) { return main_.ScreenToWorld({screenX, 0.0f}).x; },
          [this] { return main_.ViewportToWorld({0.5f, 0.0f}).x; }),
      fieldLayer_(std::make_unique<SceneLayerCache>()) {
    blockAtlas_ = LoadAtlas(options_.generatedDir / "Atlas" / "Block.json", renderer, error_);
    if (blockAtlas_ != nullptr) uiAtlas_ = LoadAtlas(options_.generatedDir / "Atlas" / "UI.json", renderer, error_);
    if (!Ok()) {
        failure_ = Failure::Atlas;
        return;
    }
    // The field's camera leaves the interface layer to the interface camera.
    main_.SetCullingMask(~(uint32_t{1} << UiLayer));
    ui_.SetCullingMask(uint32_t{1} << UiLayer);
    hudVisible_ = !options_.hosted;
    renderer.SetSmoothScaling(true);
    fieldLayer_->SetCandidateFilter(OnStillBody);
    blockSprites_ = std::make_unique<AtlasSprites>(*blockAtlas_);
    ballLook_.SetAtlas(blockAtlas_.get());
    marks_.SetAtlas(blockAtlas_.get());
    marks_.SetEnabled(options_.colourBlind);
    if (!SetSpeedPercent(options_.speedPercent)) Log::Warningf("Not an assist speed, playing at 100 % : ", options_.speedPercent);
    uiSprites_ = std::make_unique<AtlasSprites>(*uiAtlas_);

    // Both are read while the session starts: template sprites resolve
    // against the atlas as the catalogue loads, and the audio object applies
    // the stored volumes to the mixer when it is made.
    Audio::SetMixer(options_.mixer);
    session_ = std::make_unique<PlaySession>(options_.assetsDir.string(), blockAtlas_.get());
    if (!session_->Ok()) {
        error_ = session_->Error();
        failure_ = session_->Failed() == PlaySession::Failure::Effects ? Failure::Effects : Failure::Catalogue;
        return;
    }
    Scene& scene = session_->GetEngine().GetScene();
    Sprites& sprites = scene.CreateObject("Sprites").AddComponent<Sprites>();
    sprites.SetBlockAtlas(blockSprites_.get());
    sprites.SetUIAtlas(uiSprites_.get());
    PlayContext& ctx = session_->Context();
    // Hosted, the splash warms the pools up and waits for them.
    if (!options_.hosted) Effect::Pooling(ctx).Forget();

    cameras_.Bind(&main_, &ui_);
    ctx.SetCameras(&cameras_);
    mainCamera_.SetMap(&session_->Map());
    main_.SetPosition(MainCamera::CenterPosition);
    fit_.letterBox = &letterBox_;
    fit_.cameras = &cameras_;
    fit_.safeArea = true;
    SyncScreen();
    fit_.UpdateCameraMatrix();
    if (options_.hosted) {
        // Levels are started by the shell's screens straight on the session:
        // the window's input steers every one and each start frames the field.
        ctx.SetInput(&source_);
        session_->Map().Simulator().OnPreStart.Add([this] { OnPreStart(); });
        hooked_ = true;
    }
}

PlayShell::~PlayShell() {
    session_.reset();
    Audio::SetMixer(nullptr);
    if (blockSprites_ != nullptr) SpriteExtensions::Forget(*blockSprites_);
    if (uiSprites_ != nullptr) SpriteExtensions::Forget(*uiSprites_);
}

PlayContext* PlayShell::Context() { return session_ != nullptr ? &session_->Context() : nullptr; }

Scene& PlayShell::GetScene() { return session_->GetEngine().GetScene(); }

bool PlayShell::Load(const Tiled& document) {
    if (!Ok()) return false;
    session_->Load(document);
    GameMapSimulator& sim = session_->Map().Simulator();
    if (!hooked_) {
        sim.WaitingForReady = [this] { return overlayVisible_; };
        sim.OnPreStart.Add([this] { OnPreStart(); });
        hooked_ = true;
    }
    overlayVisible_ = true;
    complete_ = false;
    deaths_ = 0;
    ballWasDead_ = false;
    GameMapSimulator* started = session_->Play();
    // The session plays its scripted timeline; the window's input replaces it.
    session_->Context().SetInput(&source_);
    if (started == nullptr) return false;
    started->OnComplete = [this](double playTime) {
        complete_ = true;
        completeTime_ = playTime;
        // A burst of stars over the ball, whatever the effects setting.
        if (const Player* ball = session_->Ball()) Effect::LevelComplete(session_->Context(), ball->Position());
    };
    return true;
}

bool PlayShell::IsAssistSpeed(int percent) {
    return std::find(std::begin(AssistSpeeds), std::end(AssistSpeeds), percent) != std::end(AssistSpeeds);
}

bool PlayShell::SetSpeedPercent(int percent) {
    if (!IsAssistSpeed(percent)) return false;
    speedPercent_ = percent;
    ApplySpeed();
    return true;
}

void PlayShell::ApplySpeed() {
    if (session_ == nullptr || !session_->Ok()) return;
    Time& time = session_->GetEngine().GetTime();
    // A scale of 0 is a pause: it is left alone until resumed.
    if (time.TimeScale() != 0.0 && time.TimeScale() != RunningTimeScale()) time.SetTimeScale(RunningTimeScale());
}

void PlayShell::Replay() {
    overlayVisible_ = true;
    ballLook_.ClearTrail();
    session_->Map().Simulator().Restart();
}

void PlayShell::OnPreStart() {
    complete_ = false;
    mainCamera_.OnPlay();
}

void PlayShell::SyncScreen() {
    const int w = renderer_->Width();
    const int h = renderer_->Height();
    cameras_.SetScreen(w, h, hasSafeArea_ ? safeArea_ : Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)});
}

void PlayShell::HandleInput() {
    if (options_.hosted) return;
    const InputState& in = *input_;
    bool tapped = false;
    for (const Touch& t : in.Touches()) tapped = tapped || t.phase == TouchPhase::Began;
    const bool arrow = in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::Right);
    if (overlayVisible_ && (tapped || arrow)) overlayVisible_ = false;
    if (in.GetKeyDown(Key::R) || (complete_ && (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space)))) Replay();
}

void PlayShell::Frame(double seconds) {
    if (!Ok()) return;
    clock_ += seconds;
    SyncScreen();
    fit_.UpdateCameraMatrix();
    if (interface_ != nullptr) interface_->FitTo(fit_);
    HandleInput();
    ApplySpeed();
    session_->GetEngine().Frame(seconds);
    mainCamera_.Update(static_cast<float>(seconds));
    LayOutField();
    visuals_.Sync(GetScene());
    Player* ball = session_->Ball();
    const bool dead = ball != nullptr && ball->IsDead();
    if (dead && !ballWasDead_) {
        ++deaths_;
        const Vec3 at = ball->SpriteObject() != nullptr ? ball->SpriteObject()->Position() : Vec3{};
        ballLook_.Burst({at.x, at.y});
    }
    ballWasDead_ = dead;
    ballLook_.Sync(GetScene(), ball, static_cast<float>(seconds));
    marks_.Sync(GetScene());
}

Rect PlayShell::FieldOnScreen() const {
    const auto sw = static_cast<float>(renderer_->Width());
    const auto sh = static_cast<float>(renderer_->Height());
    const Vec2i size = session_->Map().Size();
    const Vec2 a = main_.WorldToScreen({-0.5f, static_cast<float>(size.y) - 0.5f});
    const Vec2 b = main_.WorldToScreen({static_cast<float>(size.x) - 0.5f, -0.5f});
    return Rect::FromMinMax({std::max(0.0f, a.x), std::max(0.0f, a.y)}, {std::min(sw, b.x), std::min(sh, b.y)});
}

void PlayShell::LayOutField() {
    // Laid out on the whole target first; a band for the heads-up line then
    // takes the top of it from the field. The camera's half-height stays, so
    // the field's rows fit below the band.
    main_.SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
    const auto w = static_cast<float>(renderer_->Width());
    const auto h = static_cast<float>(renderer_->Height());
    const Rect screen = hasSafeArea_ ? safeArea_ : Rect{0.0f, 0.0f, w, h};
    // Hosted, the interface's corner buttons sit over the top corners.
    PlayHud::Inset inset;
    if (options_.hosted) {
        const float ppu = ui_.PixelsPerUnit();
        inset = {screen.x + GameMapCorners::Left * ppu, GameMapCorners::Right * ppu,
                 GameMapCorners::Height * ppu};
    }
    hudPlacement_ = PlayHud::Place(screen, FieldOnScreen(), main_.PixelsPerUnit(), inset);
    const float reserved = hudPlacement_.reservedTop;
    if (reserved > 0.0f && reserved < h) main_.SetViewport({0.0f, 0.0f, 1.0f, (h - reserved) / h});
}

void PlayShell::DrawBackground() {
    // The interface atlas's night-blue gradient behind the field; beside it,
    // where the view is wider than the map, the margins are shaded darker.
    // Above and below a letterboxed field (a portrait window) the bars are
    // solid, with a fine edge along the field.
    // Each blended pixel costs the software renderer time, so the gradient is
    // the one full-screen pass and the shading covers the margins only.
    constexpr Color Plain{0.06f, 0.07f, 0.13f, 1.0f};
    constexpr Color MarginShade{0.0f, 0.0f, 0.04f, 0.35f};
    constexpr Color Bar{0.02f, 0.025f, 0.05f, 1.0f};
    constexpr Color BarEdge{0.3f, 0.36f, 0.52f, 1.0f};
    Renderer& r = *renderer_;
    const auto sw = static_cast<float>(r.Width());
    const auto sh = static_cast<float>(r.Height());
    const Rect field = FieldOnScreen();
    r.Clear(Plain);
    // The backdrop repeats sideways across the whole view when the framing
    // says so; otherwise it stays within the field's columns.
    const Rect backdrop = mainCamera_.Framing().HorizontalRepeat() ? Rect{0.0f, 0.0f, sw, sh}
                                                                    : Rect{field.x, 0.0f, field.width, sh};
    if (const Sprite* gradient = uiAtlas_->Find("Background"); gradient != nullptr && backdrop.width > 0.0f)
        r.DrawSpriteScreen(*gradient, backdrop, Color::White());
    if (field.x > 0.5f) r.FillScreenRect({0.0f, 0.0f, field.x, sh}, MarginShade);
    if (field.Max().x < sw - 0.5f) r.FillScreenRect({field.Max().x, 0.0f, sw - field.Max().x, sh}, MarginShade);
    const float top = main_.PixelRect().y;  // below a band the field's view starts lower
    if (field.y > top + 0.5f) {
        r.FillScreenRect({0.0f, top, sw, field.y - top}, Bar);
        r.FillScreenRect({field.x, field.y - 1.0f, field.width, 1.0f}, BarEdge);
    }
    if (field.Max().y < sh - 0.5f) {
        r.FillScreenRect({0.0f, field.Max().y, sw, sh - field.Max().y}, Bar);
        r.FillScreenRect({field.x, field.Max().y, field.width, 1.0f}, BarEdge);
    }
}

PlayHud::State PlayShell::HudState() const {
    PlayHud::State s;
    s.title = title_;
    for (const BaseTile* star : session_->Map().Stars()) {
        ++s.starsTotal;
        if (!star->Object().ActiveSelf()) ++s.starsCollected;
    }
    // Until a level's play starts its clock still holds the last level's
    // time: behind the start overlay the line shows none yet.
    const GameMapSimulator& sim = session_->Map().Simulator();
    s.playTime = sim.IsPlaying() || sim.IsComplete() ? sim.PlayTime() : 0.0;
    s.overlay = overlayVisible_ && !options_.hosted;
    s.complete = complete_;
    s.completeTime = completeTime_;
    s.clock = clock_;
    s.deaths = deaths_;
    if (Player* ball = session_->Ball(); ball != nullptr && !ball->IsDead()) {
        if (const SceneObject* sprite = ball->SpriteObject()) {
            const Vec3 p = sprite->Position();
            s.ball = main_.WorldToScreen({p.x, p.y});
        }
    }
    return s;
}

void PlayShell::Draw() {
    if (!Ok()) {
        renderer_->Clear(Color{0.05f, 0.06f, 0.11f, 1.0f});
        return;
    }
    renderer_->DrawScene(GetScene(), main_, *fieldLayer_, [this] { DrawBackground(); });
    if (hudVisible_) hud_.Draw(*renderer_, uiAtlas_.get(), blockAtlas_.get(), HudState(), hudPlacement_);
    if (letterBox_.Active()) {
        // Bars over the unsafe strips, in interface units converted to pixels.
        const float pixelsPerUnit = ui_.PixelsPerUnit();
        const auto height = static_cast<float>(renderer_->Height());
        const float left = letterBox_.Left() * pixelsPerUnit;
        const float right = letterBox_.Right() * pixelsPerUnit;
        if (left > 0.5f) renderer_->FillScreenRect({0.0f, 0.0f, left, height}, Color::Black());
        if (right > 0.5f)
            renderer_->FillScreenRect({static_cast<float>(renderer_->Width()) - right, 0.0f, right, height},
                                      Color::Black());
    }
}

}  // namespace qv

namespace qv {

void PlayShell::SetInterface(Canvas* canvas) {
    interface_ = canvas;
    if (canvas == nullptr) {
        source_.SetClaimed({});
        return;
    }
    source_.SetClaimed([this](Vec2 screen) {
        return interface_ != nullptr && interface_->HitTest(interface_->ScreenToCanvas(screen)) != nullptr;
    });
}

void PlayShell::DrawInterface() {
    if (!Ok()) return;
    renderer_->DrawScene(GetScene(), ui_);
}

}  // namespace qv
