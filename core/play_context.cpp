#include "core/play_context.h"

#include "engine/scene/component.h"

namespace qv {

PlayContext::PlayContext()
    : FxContext(engine.GetScene()),
      catalogue_(std::make_unique<Objects::State>()),
      contacts_(std::make_unique<CollisionManager::State>()) {
    CollisionManager::Init(*this);
}

PlayContext::~PlayContext() {
    // Tasks and tweens that touch objects end first, then the scene's objects
    // go while the context they reach is still whole, then the pools.
    engine.Scheduler().CancelAll();
    engine.Tweens().KillAll();
    engine.GetScene().TearDown();
    Objects::Unload(*this);
}

PlayContext& PlayContext::Of(const Component& component) { return Of(component.Object()); }

PlayContext* PlayContext::Find(const SceneObject& object) {
    const Scene* scene = object.GetScene();
    return scene != nullptr ? static_cast<PlayContext*>(scene->Context()) : nullptr;
}

}  // namespace qv
