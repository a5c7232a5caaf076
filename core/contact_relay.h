#pragma once
// Sits on a child object whose collider belongs to its parent's behaviour (a
// spike's danger zone, a launcher's sensor) and hands the child's contacts to
// the nearest ancestor that has a BaseObject, as if they were its own.
#include "engine/scene/component.h"

namespace qv {

class BaseObject;

class ContactRelay : public Cloneable<ContactRelay> {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    BaseObject* Owner() const;
};

}  // namespace qv
