#include "engine/scene/component.h"

#include <atomic>

#include "engine/scene/scene_object.h"

namespace qv {

// Serials only order the objects of one session by creation (ordered walks
// and contact keys compare them); sessions on other threads draw from the
// same counter, which leaves each session's order as it is.
uint64_t NextComponentSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::Component() : serial_(NextComponentSerial()) {}

Component::Component(const Component& other)
    : serial_(NextComponentSerial()),
      enabled_(other.enabled_),
      wantsFrame_(other.wantsFrame_),
      wantsStep_(other.wantsStep_),
      listensTransform_(other.listensTransform_) {}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ != nullptr) object_->UpdateComponentLiveness(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && created_ && object_ != nullptr && object_->ActiveInHierarchy();
}


}  // namespace qv
