#pragma once
// What Singleton<T> keeps about one scene: per class, the instance it found
// or made (with the life token of its object) and whether the class is
// "quitting" in this scene (an instance was switched off or destroyed and
// none switched on since). It lives on a root object of the scene itself,
// "(singletons)", so each scene has its own and nothing is process-wide.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/component.h"

namespace qv {

class Scene;

class SingletonRegistry : public Cloneable<SingletonRegistry> {
public:
    static constexpr const char* ObjectName = "(singletons)";

    struct Entry {
        Component* instance = nullptr;
        std::weak_ptr<const void> alive;  // the instance's object
        bool quitting = false;
    };

    // The scene's registry; made on first use when `create` (null otherwise).
    static SingletonRegistry* Of(Scene& scene, bool create);

    // The entry of one class (made empty on first use).
    Entry& For(std::type_index type) { return entries_[type]; }
    const Entry* Find(std::type_index type) const;

private:
    // Looked up by class, never walked: the iteration order plays no part.
    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace qv
