#include "fx/fx_context.h"

#include "engine/scene/component.h"

namespace qv {

FxContext::FxContext(Scene& scene) : scene_(&scene) { scene.SetContext(this); }

FxContext::~FxContext() {
    // Pools go before the scene's objects; the scene forgets the context.
    effects_.pools.clear();
    effects_.templates = TemplateSet{};
    if (scene_->Context() == this) scene_->SetContext(nullptr);
}

FxContext& FxContext::Of(const Component& component) { return Of(component.Object()); }

FxContext* FxContext::Find(const SceneObject& object) {
    const Scene* scene = object.GetScene();
    return scene != nullptr ? static_cast<FxContext*>(scene->Context()) : nullptr;
}

}  // namespace qv
