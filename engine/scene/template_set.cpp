/*
 * Stores each template twice: the map owns it, the list keeps a raw pointer for insertion order.
 */
#include "engine/scene/template_set.h"

namespace qv {

bool TemplateSet::Add(std::unique_ptr<SceneObject> prototype) {
    if (!prototype || byName_.count(prototype->Name()) != 0) return false;
    // Taken first, since the move below leaves prototype null.
    const SceneObject* raw = prototype.get();
    byName_.emplace(prototype->Name(), std::move(prototype));
    order_.push_back(raw);
    return true;
}

const SceneObject* TemplateSet::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

}  // namespace qv
