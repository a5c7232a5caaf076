#include "ball/return_object.h"

#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace qv {

ReturnObject::ReturnObject() { ReceiveFrameUpdates(); }

ReturnObject* ReturnObject::Show(Vec2 position) {
    if (instance_ == nullptr) {
        if (Objects::Pool(ClassName) == nullptr) {
            Log::Errorf("ReturnObject: no template named ", ClassName);
            return nullptr;
        }
        instance_ = dynamic_cast<ReturnObject*>(&Objects::Obtain(ClassName, nullptr));
        if (instance_ == nullptr) return nullptr;
    }
    instance_->SetPosition(position);
    instance_->Object().SetActive(true);
    if (GameMapSimulator* sim = GameMap::CurrentSimulator()) {
        sim->UnregistUpdateHandler(instance_);
        sim->RegistUpdateHandler(instance_);
    }
    return instance_;
}

void ReturnObject::Hide() {
    if (instance_ == nullptr) return;
    ReturnObject* marker = instance_;
    instance_ = nullptr;
    marker->Release();
}

Vec2 ReturnObject::GetPosition() { return instance_ != nullptr ? instance_->Position() : Vec2{}; }

void ReturnObject::FrameUpdate(float deltaTime) {
    const float angle = std::fmod(Object().LocalRotation() + DegreesPerSecond * deltaTime, 360.0f);
    Object().SetLocalRotation(angle);
}

void ReturnObject::OnRelease() {
    if (GameMapSimulator* sim = GameMap::CurrentSimulator()) sim->UnregistUpdateHandler(this);
    if (instance_ == this) instance_ = nullptr;
}

void ReturnObject::OnDestroyed() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace qv
