/*
 * Sets up a headless game, places documents on its map and plays them with scripted keys. The
 * constructor registers kinds, loads the catalogue and effects, then creates the map. After that a
 * run goes Load, SetScript, Play and Run, with the key timeline shared between the session and its
 * context by pointer.
 */
#include "play/play_session.h"

#include <vector>

#include "ball/ball_kinds.h"
#include "ball/player.h"
#include "core/base_object.h"
#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "core/objects.h"
#include "core/tile_kinds.h"
#include "engine/assets/assets.h"
#include "fx/audio.h"
#include "fx/effect.h"
#include "mapdata/loading/level_loader.h"
#include "tiles/tile_table.h"

namespace qv {

PlaySession::PlaySession(const std::string& assetsDir, const SpriteAtlas* atlas) {
    // The atlas must be set before Objects::Load, which resolves template sprites against it.
    Objects::SetSpriteAtlas(context_, atlas);
    RegisterTileKinds(context_.Kinds());
    RegisterBallKinds(context_.Kinds());
    input_.Attach(&context_);
    Scene& scene = context_.GetScene();
    scene.CreateObject("Audio").AddComponent<Audio>();
    Assets assets(assetsDir);
    if (!Objects::Load(context_, assets)) {
        error_ = "the object catalogue in " + assetsDir + " cannot be read (see the log)";
        failure_ = Failure::Catalogue;
        // From here on the map pointers stay null, so Load and Map must not be used.
        return;
    }
    if (!Effect::Load(context_, assets)) {
        error_ = "the effect templates in " + assetsDir + " cannot be read (see the log)";
        failure_ = Failure::Effects;
        return;
    }
    mapObject_ = &scene.CreateObject("GameMap");
    map_ = &mapObject_->AddComponent<GameMap>();
    // The map's first frame: its automatic play finds no tiles yet.
    context_.GetEngine().RunHeadless(1);
}

// Detaches the timeline first, so the context holds no pointer to it during teardown.
PlaySession::~PlaySession() { context_.SetInput(nullptr); }

void PlaySession::Load(const Tiled& document) {
    LevelLoader loader;
    // The same document again: its tiles go back to their placed state where they stand.
    if (loader.Reload(document, *mapObject_)) {
        ++reloads_;
        return;
    }
    GameMap::Clear(context_);
    map_->Object().SetActive(true);
    loader.Load(document, *mapObject_);
}

void PlaySession::SetScript(const InputScript& script) {
    // A fresh timeline drops the events of the previous script; being new, it has to be attached
    // again.
    input_ = ScriptedControlInput();
    input_.Attach(&context_);
    for (const KeyEvent& e : script.Events()) {
        const ControlKey key = e.direction < 0 ? ControlKey::Left : ControlKey::Right;
        if (e.pressed) {
            input_.Press(e.step, key);
        } else {
            input_.Release(e.step, key);
        }
    }
}

GameMapSimulator* PlaySession::Play() {
    context_.SetInput(&input_);
    // Starts the timeline before play, so that iteration 0 is the first frame after it.
    input_.Start();
    return GameMap::Play(context_);
}

Player* PlaySession::Ball() const {
    IBall* ball = map_ != nullptr ? map_->Player() : nullptr;
    return ball != nullptr ? &ball->AsPlayer() : nullptr;
}

}  // namespace qv
