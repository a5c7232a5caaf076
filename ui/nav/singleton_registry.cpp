/*
 * Keeps the registry as an ordinary component inside the scene, found by scanning the roots for
 * its name, so its entries share the scene's lifetime.
 */
#include "ui/nav/singleton_registry.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace qv {

SingletonRegistry* SingletonRegistry::Of(Scene& scene, bool create) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject& root = scene.Root(i);
        if (root.Name() != ObjectName) continue;
        // A root that has the name but no registry is passed over.
        if (auto* registry = root.GetComponent<SingletonRegistry>()) return registry;
    }
    if (!create) return nullptr;
    return &scene.CreateObject(ObjectName).AddComponent<SingletonRegistry>();
}

const SingletonRegistry::Entry* SingletonRegistry::Find(std::type_index type) const {
    const auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace qv
