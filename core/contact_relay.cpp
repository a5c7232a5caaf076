/*
 * Passes a child's collision and trigger events up to its owner, which is looked up again for each
 * event, so a change of parent takes effect at once.
 */
#include "core/contact_relay.h"

#include "core/base_object.h"
#include "engine/scene/scene_object.h"

namespace qv {

// The search starts at the parent, so a BaseObject on the relay's own object is not considered.
// Without an owner the event is dropped.
BaseObject* ContactRelay::Owner() const {
    for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        if (auto* b = o->GetComponent<BaseObject>()) return b;
    }
    return nullptr;
}

void ContactRelay::OnCollisionEnter(const Collision& collision) {
    if (BaseObject* owner = Owner(); owner != nullptr && owner->IsActiveAndEnabled()) owner->OnCollisionEnter(collision);
}
void ContactRelay::OnCollisionStay(const Collision& collision) {
    if (BaseObject* owner = Owner(); owner != nullptr && owner->IsActiveAndEnabled()) owner->OnCollisionStay(collision);
}
void ContactRelay::OnCollisionExit(const Collision& collision) {
    // Exits skip the active check, so an owner switched off during a contact still learns that it
    // ended.
    if (BaseObject* owner = Owner()) owner->OnCollisionExit(collision);
}
void ContactRelay::OnTriggerEnter(Collider& other) {
    if (BaseObject* owner = Owner(); owner != nullptr && owner->IsActiveAndEnabled()) owner->OnTriggerEnter(other);
}
void ContactRelay::OnTriggerStay(Collider& other) {
    if (BaseObject* owner = Owner(); owner != nullptr && owner->IsActiveAndEnabled()) owner->OnTriggerStay(other);
}
void ContactRelay::OnTriggerExit(Collider& other) {
    if (BaseObject* owner = Owner()) owner->OnTriggerExit(other);
}

}  // namespace qv
