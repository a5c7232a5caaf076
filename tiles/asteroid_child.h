#pragma once
// A rock: a dynamic body under normal gravity that kills the ball and breaks
// (with "AsteroidEffect") on the first solid contact, trap or plain block
// trigger it meets. Portals facing its flight carry it; right after a
// teleport it ignores the exit portal for two physics steps.
#include <cstdint>

#include "core/base_child_object.h"
#include "core/parent_contracts.h"

namespace qv {

class SpriteRenderer;

class AsteroidChild : public Cloneable<AsteroidChild, BaseChildObject>, public IBlackholeHandler {
public:
    static constexpr const char* ClassName = "AsteroidChild";

    AsteroidChild() = default;
    AsteroidChild(const AsteroidChild& other) : Cloneable<AsteroidChild, BaseChildObject>(other), IBlackholeHandler() {}

    void OnCreated() override;
    void OnObtain() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void OnTriggerEnter(Collider& other) override;
    void OnPortal(BaseObject& portal) override;
    void OnLateFixedUpdate(float deltaTime) override;
    void OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) override;

    // Breaks with its effect and goes back to the pool (only while active).
    void Destroy();

    SpriteRenderer* spriteRenderer = nullptr;
    BaseObject* portalForUnityCollisionBug = nullptr;
    int32_t portalForUnityCollisionBugCounter = 0;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
