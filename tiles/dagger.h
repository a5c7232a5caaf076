#pragma once
// The flying dagger: a spinning kinematic trigger that runs along its
// direction at its speed and turns back at walls with the overshoot
// reflected. It kills the ball it touches. It moves freely and never
// occupies the simulator's grid.
#include "core/base_tile.h"

namespace qv {

class Dagger : public Cloneable<Dagger, BaseTile> {
public:
    void OnCreated() override;
    void OnStart() override;
    void OnReset() override;
    void OnUpdate(float deltaTime) override;
    void OnFixedUpdate(float deltaTime) override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    bool IsNonTile() const override { return true; }

    SceneObject* spriteTransform = nullptr;
    float speed = 3.0f;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
