#pragma once
// The scene: owns the root objects and runs the engine side of the component
// lifecycle — first-frame hooks, frame and step updates (in creation order),
// and deferred destruction at the end of the frame.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace qv {

class Engine;
class PhysicsWorld;
class SceneContext;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active object under `parent` (nullptr: a root of this scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `prototype` (a template) under `parent`. Every component of the
    // copy gets OnCreated, then OnEnabled where the copy is active.
    SceneObject& Instantiate(const SceneObject& prototype, SceneObject* parent = nullptr);
    // Adopts a stand-alone object tree (for example one built by a loader).
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);

    // Deactivates the object now and frees it at the end of the frame.
    void Destroy(SceneObject& object);
    // Frees the object at once. Not for use inside a component's own hooks.
    void DestroyImmediate(SceneObject& object);
    void FlushDestroyed();
    // Frees every object now, as the scene's end does (the owner of the
    // scene's context calls it while the context is still whole). Nothing
    // becomes live in the scene afterwards.
    void TearDown();

    size_t RootCount() const { return roots_.Count(); }
    SceneObject& Root(size_t index) const { return roots_.At(index); }
    SceneObject* Find(std::string_view name) const;  // roots and their descendants, pre-order

    // Frame: first-frame hooks of newly live components, then FrameUpdate.
    void RunFrame(float deltaTime);
    // Physics step: StepUpdate of live components that asked for it.
    void RunStep(float fixedDeltaTime);

    // The physics world that colliders and bodies of this scene join.
    PhysicsWorld* Physics() const { return physics_; }
    void SetPhysics(PhysicsWorld* world) { physics_ = world; }

    // The engine that runs this scene (null for a scene driven by hand).
    Engine* GetEngine() const { return engine_; }
    void SetEngine(Engine* engine) { engine_ = engine; }
    // The services of the session that owns the scene (not owned; null when
    // the scene belongs to no session).
    SceneContext* Context() const { return context_; }
    void SetContext(SceneContext* context) { context_ = context; }

private:
    friend class SceneObject;

    void OnComponentLive(Component& c);
    void OnComponentGone(Component& c);
    void RunCreatedHooks(SceneObject& object);
    void DestroyTree(SceneObject& object);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void AddRoot(std::unique_ptr<SceneObject> object);

    ChildList roots_;
    // Registered components (creation order). Entries are nulled when a
    // component leaves and compacted between walks.
    static void Register(std::vector<Component*>& list, Component& c, size_t Component::*slot);
    static void Unregister(std::vector<Component*>& list, Component& c, size_t Component::*slot);
    static void Compact(std::vector<Component*>& list, size_t Component::*slot);

    std::vector<Component*> frameUpdates_;
    std::vector<Component*> stepUpdates_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> pendingDestroy_;
    PhysicsWorld* physics_ = nullptr;
    Engine* engine_ = nullptr;
    SceneContext* context_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace qv
