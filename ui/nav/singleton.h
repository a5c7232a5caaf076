#pragma once
// The one live instance of a class in a scene (the interface manager, the
// dimmer, the progress overlay ...), reached from any component, object or
// scene of that scene:
//
//     UIProgress* progress = Singleton<UIProgress>::Instance(*this);
//
// Instance(x) answers, in this order:
//   - none when x belongs to no scene, or when T is "quitting" in that scene:
//     an instance of T was switched off or destroyed (T calls MarkEnabled /
//     MarkGone from its hooks) and none has been switched on since;
//   - the instance found before, while its object lives;
//   - the first T of the scene, the object tree of x first, then every root
//     in order (switched-off objects included);
//   - otherwise a new root object "(singleton) " + T::SingletonName holding a
//     new T (only for classes that can be made without arguments).
// Find(x) answers the same without ever making one.
//
// The cache and the marks are kept by the scene's SingletonRegistry, on an
// object of the scene itself: two scenes never share an instance.
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/nav/singleton_registry.h"

namespace qv {

template <typename T>
class Singleton {
public:
    static T* Instance(const Component& from) { return from.HasObject() ? Instance(from.Object()) : nullptr; }
    static T* Instance(const SceneObject& from) {
        Scene* scene = from.GetScene();
        return scene == nullptr ? nullptr : Resolve(*scene, &from, true);
    }
    static T* Instance(Scene& scene) { return Resolve(scene, nullptr, true); }

    static T* Find(const Component& from) { return from.HasObject() ? Find(from.Object()) : nullptr; }
    static T* Find(const SceneObject& from) {
        Scene* scene = from.GetScene();
        return scene == nullptr ? nullptr : Resolve(*scene, &from, false);
    }
    static T* Find(Scene& scene) { return Resolve(scene, nullptr, false); }

    // From T's OnEnabled: clears the quitting mark and caches the instance.
    static void MarkEnabled(T& instance) {
        Scene* scene = instance.HasObject() ? instance.Object().GetScene() : nullptr;
        if (scene == nullptr) return;
        SingletonRegistry::Entry& entry = SingletonRegistry::Of(*scene, true)->For(typeid(T));
        entry.quitting = false;
        entry.instance = &instance;
        entry.alive = instance.Object().LifeToken();
    }
    // From T's OnDisabled and OnDestroyed: marks T quitting in the scene.
    static void MarkGone(T& instance) {
        Scene* scene = instance.HasObject() ? instance.Object().GetScene() : nullptr;
        if (scene == nullptr) return;
        if (SingletonRegistry* registry = SingletonRegistry::Of(*scene, false)) {
            SingletonRegistry::Entry& entry = registry->For(typeid(T));
            entry.quitting = true;
            if (entry.instance == &instance) {
                entry.instance = nullptr;
                entry.alive.reset();
            }
        }
    }
    // Whether T is quitting in the scene.
    static bool IsQuitting(Scene& scene) {
        const SingletonRegistry* registry = SingletonRegistry::Of(scene, false);
        const SingletonRegistry::Entry* entry = registry != nullptr ? registry->Find(typeid(T)) : nullptr;
        return entry != nullptr && entry->quitting;
    }

private:
    static T* Resolve(Scene& scene, const SceneObject* from, bool create) {
        SingletonRegistry* registry = SingletonRegistry::Of(scene, false);
        if (registry != nullptr) {
            if (const SingletonRegistry::Entry* entry = registry->Find(typeid(T))) {
                if (entry->quitting) return nullptr;
                if (entry->instance != nullptr && !entry->alive.expired()) return static_cast<T*>(entry->instance);
            }
        }
        T* found = Scan(scene, from);
        if (found == nullptr && create) {
            if constexpr (std::is_default_constructible_v<T>) {
                found = &scene.CreateObject(std::string("(singleton) ") + T::SingletonName).template AddComponent<T>();
            }
        }
        if (found != nullptr) {
            SingletonRegistry::Entry& entry = SingletonRegistry::Of(scene, true)->For(typeid(T));
            entry.instance = found;
            entry.alive = found->Object().LifeToken();
        }
        return found;
    }
    static T* Scan(Scene& scene, const SceneObject* from) {
        const SceneObject* top = from;
        while (top != nullptr && top->Parent() != nullptr) top = top->Parent();
        if (top != nullptr) {
            if (T* t = top->GetComponentInChildren<T>(true)) return t;
        }
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            SceneObject& root = scene.Root(i);
            if (&root == top) continue;
            if (T* t = root.GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }
};

}  // namespace qv
