/*
 * Finds a screen's environment by walking from its object up through the parents; Find returns
 * null when there is none, while Of throws.
 */
#include "shell/shell_services.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"

namespace qv {

ShellEnvironment* ShellServices::Find(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        // A ShellServices that holds no environment is passed over and the walk continues upward.
        if (const auto* services = o->GetComponent<ShellServices>(); services != nullptr && services->environment_)
            return services->environment_;
    }
    return nullptr;
}

ShellEnvironment& ShellServices::Of(const Component& component) {
    ShellEnvironment* found = component.HasObject() ? Find(component.Object()) : nullptr;
    if (found == nullptr) throw std::logic_error("the interface has no shell services on its root");
    return *found;
}

}  // namespace qv
