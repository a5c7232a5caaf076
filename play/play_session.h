#pragma once
// One headless game: its own play context (engine, the shipped catalogue with
// every tile kind, the contact classifier, effect pools), a game map and the
// audio object (no mixer). A map document is loaded with the play loader and
// played with no start overlay; each iteration is one frame of one fixed
// step, so a run is a pure function of the document and the input timeline.
// Sessions share nothing: several may run at once, each on its own thread.
#include <cstddef>
#include <memory>
#include <string>

#include "ball/scripted_control_input.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"
#include "mapdata/tiled.h"
#include "play/input_script.h"

namespace qv {

class GameMap;
class GameMapSimulator;
class Player;
class SceneObject;
class SpriteAtlas;

class PlaySession {
public:
    // `assetsDir` is the folder holding "Jsons/Objects.json" and
    // "Templates/Objects.json". Check Ok() before use.
    // With `atlas`, template sprites resolve against it as the catalogue loads
    // (not owned; it must outlive the session).
    explicit PlaySession(const std::string& assetsDir, const SpriteAtlas* atlas = nullptr);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // What could not be read when !Ok().
    enum class Failure { None, Catalogue, Effects };
    Failure Failed() const { return failure_; }

    // Clears the map and places the document at its own size (the same
    // document again reuses the tiles it placed, see LevelLoader::Reload).
    // Throws MapDocumentError, with the map left empty, for a document larger
    // than the game map holds (LevelLoader::CheckFitsGameMap).
    void Load(const Tiled& document);
    // Loads so far that placed the document over the tiles it had left on
    // the map (the rest cleared the map and loaded afresh).
    size_t Reloads() const { return reloads_; }
    // The arrow keys of the next play, by iteration counted from its start
    // (iteration 0 is the first frame after Play).
    void SetScript(const InputScript& script);
    // Starts play (reset, then start after the first step) and the input
    // timeline; null when the map has no tiles.
    GameMapSimulator* Play();
    // The timeline the ball's controller reads (more events may be added).
    ScriptedControlInput& Input() { return input_; }
    // `n` headless iterations.
    void Run(int n) { context_.GetEngine().RunHeadless(n); }

    PlayContext& Context() { return context_; }
    Engine& GetEngine() { return context_.GetEngine(); }
    GameMap& Map() { return *map_; }
    SceneObject& MapObject() { return *mapObject_; }
    // The level's ball; null when the map has none.
    Player* Ball() const;

private:
    // The timeline outlives the context, which reads it until it goes.
    ScriptedControlInput input_;
    PlayContext context_;
    SceneObject* mapObject_ = nullptr;
    GameMap* map_ = nullptr;
    std::string error_;
    Failure failure_ = Failure::None;
    size_t reloads_ = 0;
};

}  // namespace qv
