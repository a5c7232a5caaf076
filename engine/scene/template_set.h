#pragma once
// Object templates by name: stand-alone object trees that are never part of a
// scene themselves and are copied with Scene::Instantiate.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace qv {

class TemplateSet {
public:
    // Adds a template under its object's name; a second template with the same
    // name is refused (returns false) so that names stay unique pool keys.
    bool Add(std::unique_ptr<SceneObject> prototype);
    const SceneObject* Find(std::string_view name) const;
    // In the order they were added.
    const std::vector<const SceneObject*>& All() const { return order_; }
    size_t Size() const { return order_.size(); }

private:
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> byName_;
    std::vector<const SceneObject*> order_;
};

}  // namespace qv
