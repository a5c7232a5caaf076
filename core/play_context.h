#pragma once
// One play session's world: the engine with its scene, physics world, clock
// and tweens; the catalogue and its pools; the tile-kind table; the contact
// dispatcher; the effect pools and the audio object (the effect side); the
// game map with its simulator; the input source the ball reads and the
// session's cameras. The session owns it; every object of its scene reaches
// it through its scene (PlayContext::Of), so sessions share nothing and may
// run on different threads at once.
#include <memory>

#include "core/collision_manager.h"
#include "core/objects.h"
#include "core/play_event_sink.h"
#include "core/tile_kinds.h"
#include "engine/runtime/engine.h"
#include "fx/fx_context.h"

namespace qv {

class Cameras;
class GameMap;
class IControlInputSource;
class IControlRecorder;
class ReturnObject;

namespace detail {
// Holds the engine so that it is built before the effect side, which takes
// the engine's scene.
struct EngineHolder {
    Engine engine;
};
}  // namespace detail

class PlayContext : private detail::EngineHolder, public FxContext {
public:
    PlayContext();
    ~PlayContext() override;

    Engine& GetEngine() { return engine; }
    const Engine& GetEngine() const { return engine; }
    Scene& GetScene() const { return FxContext::GetScene(); }

    Objects::State& Catalogue() { return *catalogue_; }
    const Objects::State& Catalogue() const { return *catalogue_; }
    TileKinds& Kinds() { return kinds_; }
    CollisionManager::State& Contacts() { return *contacts_; }

    // The scene's game map (the one created last), or null.
    GameMap* Map() const { return map_; }
    void SetMap(GameMap* map) { map_ = map; }

    // The input the ball's controllers read (not owned; null: none).
    IControlInputSource* Input() const { return input_; }
    void SetInput(IControlInputSource* source) { input_ = source; }
    // Told what the level's ball took from its input each step (not owned;
    // null, the default: nobody is told).
    IControlRecorder* ControlRecorder() const { return controlRecorder_; }
    void SetControlRecorder(IControlRecorder* recorder) { controlRecorder_ = recorder; }

    // The return marker in use, or null.
    ReturnObject* Marker() const { return marker_; }
    void SetMarker(ReturnObject* marker) { marker_ = marker; }

    // The cameras of the window showing this session (not owned; null when
    // headless).
    Cameras* GetCameras() const { return cameras_; }
    void SetCameras(Cameras* cameras) { cameras_ = cameras; }

    // The observer told of every effect, cue and dispatched ball contact of
    // this session (not owned; null, the default: nobody is told). Setting
    // it also sets the effect side's observer.
    IPlayEventSink* Events() const { return events_; }
    void SetEvents(IPlayEventSink* sink) {
        events_ = sink;
        SetFxEvents(sink);
    }

    // The context of the session whose scene holds the object (every object
    // of a session's scene has one).
    static PlayContext& Of(const SceneObject& object) {
        return static_cast<PlayContext&>(*object.GetScene()->Context());
    }
    static PlayContext& Of(const Component& component);
    // Null for an object outside every session's scene (a template).
    static PlayContext* Find(const SceneObject& object);

private:
    std::unique_ptr<Objects::State> catalogue_;
    TileKinds kinds_;
    std::unique_ptr<CollisionManager::State> contacts_;
    GameMap* map_ = nullptr;
    IControlInputSource* input_ = nullptr;
    IControlRecorder* controlRecorder_ = nullptr;
    ReturnObject* marker_ = nullptr;
    Cameras* cameras_ = nullptr;
    IPlayEventSink* events_ = nullptr;
};

}  // namespace qv
