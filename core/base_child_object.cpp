/*
 * Notifies the owner before forgetting it, so a repeated release reports nothing.
 */
#include "core/base_child_object.h"

namespace qv {

void BaseChildObject::OnRelease() {
    if (ownerHandler != nullptr) ownerHandler->OnReleaseChild(this);
    ownerHandler = nullptr;
    BaseTile::OnRelease();
}

}  // namespace qv
