#pragma once
// The spin ring: a double tap with Spin puts the ball in a ring that holds it
// still while an arrow turns around it, one turn per second. A press sends
// the ball off the way the arrow points; after two full turns without one
// the ball dies. A registered extra object of the simulator.
#include <cstdint>

#include "ball/iholdable.h"
#include "core/base_object.h"

namespace qv {

class Player;
class SceneObject;

class PlayerSpin : public Cloneable<PlayerSpin, BaseObject>, public IHoldable {
public:
    static constexpr const char* ClassName = "PlayerSpin";
    static constexpr float MaxAngle = 720.0f;
    static constexpr float DegreesPerSecond = 360.0f;
    // The launch speeds: FLYING × 0.95 sideways and FLYING × 1.15 upwards.
    static constexpr float LaunchX = 9.5f;
    static constexpr float LaunchY = 11.5f;

    PlayerSpin();
    PlayerSpin(const PlayerSpin& other);

    // A ring from the pool around `owner`, turning clockwise for +1. Null
    // (logged) when there is no "PlayerSpin" template.
    static PlayerSpin* Show(Player& owner, int32_t rotateDirection);
    // Releases the ring; returns its direction at that moment.
    Vec2 Hide();
    // The arrow: up turned by the angle so far (clockwise for +1).
    Vec2 Direction() const;

    float CurrentAngle() const { return currentAngle_; }
    int32_t RotateDirection() const { return rotateDirection_; }
    Player* Owner() const { return owner_; }
    // The fraction of the current turn the ring's fill shows.
    float Fill() const;

    // IHoldable
    bool IsItemHolder() const override { return true; }
    Vec2 Position() const override { return BaseObject::Position(); }
    bool CanAction(Player& /*ball*/, int32_t /*direction*/) override { return true; }
    void DoAction(Player& ball, int32_t direction) override;

    void OnCreated() override;
    void OnFixedUpdate(float deltaTime) override;
    void FrameUpdate(float deltaTime) override;
    void OnRelease() override;
    void WriteState(StateFields& fields) const override;

private:
    void UpdateVisual();

    float currentAngle_ = 0.0f;
    int32_t rotateDirection_ = 1;
    Player* owner_ = nullptr;
    SceneObject* arrow_ = nullptr;
};

}  // namespace qv
