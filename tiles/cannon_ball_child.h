#pragma once
// A cannon ball: a small kinematic trigger that flies straight at its speed.
// It kills the ball, vanishes in walls, traps and plain blocks (a blue one
// breaks a destructible block it enters), passes through portals that face
// it and leaves the game when it leaves the map.
#include "core/base_child_object.h"
#include "core/parent_contracts.h"

namespace qv {

class SpriteRenderer;

class CannonBallChild : public Cloneable<CannonBallChild, BaseChildObject>, public IBlackholeHandler {
public:
    static constexpr const char* ClassName = "CannonBallChild";
    enum class Color { Red = 0, Blue = 1 };

    CannonBallChild() = default;
    CannonBallChild(const CannonBallChild& other)
        : Cloneable<CannonBallChild, BaseChildObject>(other), IBlackholeHandler(), speed(other.speed), color(other.color) {}

    void OnCreated() override;
    void OnLateFixedUpdate(float deltaTime) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    void OnPortal(BaseObject& portal) override;
    void OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) override;

    void Set(Vec2i direction, float value, Color c);
    // Back to the pool (only while active).
    void Destroy();

    SpriteRenderer* sprite = nullptr;
    float speed = 0.0f;
    Color color = Color::Red;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
