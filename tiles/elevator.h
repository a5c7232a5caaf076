#pragma once
// The elevator: a kinematic block that runs along its direction at its speed
// and turns back at walls, with the overshoot reflected so that it never
// enters them. Elevators in a line facing the same way at the same speed run
// as one train led by the rearmost. Power off stops it where it is.
#include <vector>

#include "core/base_block.h"
#include "core/switch_contracts.h"

namespace qv {

class SpriteRenderer;

class Elevator : public Cloneable<Elevator, BaseBlock>, public ISwitchHandler {
public:
    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnFixedUpdate(float deltaTime) override;
    void OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void TurnOn() override { isOn = true; }
    void TurnOff() override { isOn = false; }
    uint32_t Groups() const override { return TileGroupPowerable; }

    // Forms the train: this elevator and every elevator straight ahead of it
    // with the same direction and speed; those become followers.
    void CombineChildren();
    void DetachChildren();
    bool IsLeader() const { return !disabledUpdate; }
    const std::vector<Elevator*>& Group() const { return group; }

    float speed = 3.0f;
    std::vector<Elevator*> group;
    std::vector<Vec2i> memberLocalPositions;
    Vec2i preTilePosition;
    SpriteRenderer* arrowSprite = nullptr;
    bool disabledUpdate = false;
    bool isOn = true;
    void WriteState(StateFields& fields) const override;

private:
    void ShowArrow(bool visible);
};

}  // namespace qv
