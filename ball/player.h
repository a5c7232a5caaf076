#pragma once
// The ball the player steers: a tile with a circle collider and a dynamic
// body, placed by the level like any tile but never occupying the
// simulator's grid. Gravity pulls it down and every landing on a block top
// bounces it; the player controls only its horizontal speed, which grows
// towards the held direction, brakes when nothing is held and is capped at
// MAX_ACCELERATION. Abilities, holders and special movement (dash, flight,
// wall sliding) are carried in its PlayerState.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ball/player_state.h"
#include "ball/player_wall_slider.h"
#include "core/base_tile.h"
#include "core/event.h"
#include "core/iball.h"
#include "engine/task/task.h"

namespace qv {

class BaseBlock;
class CircleCollider;
class Collider;
class IHoldable;
class PlayerController;
class PlayerSprite;
class SceneObject;

class Player : public Cloneable<Player, BaseTile>, public IBall {
public:
    static constexpr float CONTROLLER_TICK_ACC = 44.0f;   // acceleration ticks per second
    static constexpr float CONTROLLER_TICK_BRK = 36.0f;   // braking ticks per second
    static constexpr float CONTROLLER_TICK_BOOST = 3.0f;  // the dash lifts by JUMP / this
    static constexpr float MAX_ACCELERATION = 4.0f;       // top controlled speed
    static constexpr float ACCELERATION = 0.6f;           // speed per acceleration tick
    static constexpr float BREAK = 0.2f;                  // speed per braking tick
    static constexpr float JUMP = 8.5f;                   // vertical speed of a bounce with factor 1
    static constexpr float DASH = 10.0f;
    static constexpr float FLYING = 10.0f;

    Player();
    Player(const Player& other);
    ~Player() override;

    // --- the ball as the play field sees it ---
    IBall* AsBall() override { return this; }
    bool IsNonTile() const override { return true; }
    bool IsDead() const override { return playerState_.IsDead; }
    Player& AsPlayer() override { return *this; }
    BaseTile& BallTile() override { return *this; }
    bool IgnoreCollision() const override { return ignoreCollisionForWallslideBug_; }
    bool IsHolding() const override { return playerState_.IsHolding(); }

    // --- hooks ---
    void OnCreated() override;
    void OnStart() override;
    void OnReset() override;
    void OnFixedUpdate(float deltaTime) override;
    void SetVelocity(Vec2 velocity) override;
    void OnPortal(BaseObject& portal) override;
    float Size() const override;
    // {"Controller": true} attaches the input controller to the template.
    void ReadTemplate(const nlohmann::json& tile) override;
    // The ball's own hooks.
    void Die() override;
    virtual void AddAbility(int32_t ability);
    virtual void RemoveAbility(int32_t ability);
    virtual bool HasAbility(int32_t ability) const;

    // --- commands ---
    // A new press towards dir.x (ends a dash the other way or a flight; jumps
    // off a wall while sliding). The held direction itself comes with MoveTo.
    void MoveStart(Vec2i dir);
    void MoveTo(Vec2i dir);
    void MoveToRightStop() { movingDirection_ = 0; }
    void MoveToLeftStop() { movingDirection_ = 0; }
    // Nothing held any more (the input's release).
    void StopMoving() { movingDirection_ = 0; }
    void Jump(float value) override;
    void SetVelocity(float x, float y) { SetVelocity(Vec2{x, y}); }
    void SetVelocityX(float x) override;
    void SetVelocityY(float y);
    void SetAcceleration(float value) { acceleration_ = value; }
    float Acceleration() const { return acceleration_; }
    void SetNormalState() override { SetNormalState(0); }
    void SetNormalState(int32_t keepAccelerationDirection);
    // Keeps a speed above the cap, which then decays at the braking rate.
    void SetNormalStateWithKeepAcceleration();
    void Hold(Vec2 position, IHoldable* holder);
    // Launched along `direction` at FLYING × value with gravity off; a given
    // shooter that the ball is wedged in kills it.
    void Fly(Vec2 direction, float value, BaseTile* shooter);
    void SetWalling(Vec2 velocity);
    void EnableGravity() { SetGravityScale(1.0f); }
    void DisableGravity() { SetGravityScale(0.0f); }
    // Pushes the ball out of a wall it was thrown into along `dir`.
    void TryFixWallThrow(Vec2 dir);
    // Spends the first ability held, in the order wall-slide jump, spin,
    // dash, double jump, teleport, fly, return, shadow.
    void DoAbility(int32_t direction);
    // true disables the solid collider (holders that let things pass).
    void SetIsTrigger(bool trigger);

    // --- state ---
    PlayerState& State() { return playerState_; }
    const PlayerState& State() const { return playerState_; }
    int32_t MovingDirection() const { return movingDirection_; }
    int32_t LastMovingDirection() const { return lastMovingDirection_; }
    bool CanKeepAcceleration() const;
    int32_t SuspectStuckFrameCount() const { return suspectStuckFrameCount_; }
    PlayerController* Controller() { return controller_; }
    PlayerSprite* Sprite() { return sprite_; }
    SceneObject* SpriteObject() { return spriteObject_; }
    CircleCollider* Circle() const { return circleCollider_; }
    float Radius() const;

    // The point test at the ball's rim along `dir` against the stuck layers.
    Collider* RayCastForStuck(Vec2 dir) const;
    // Whether the ball is wedged in `block` (blocks that push it out with a
    // bounce do so here and answer false).
    bool IsStuck(BaseBlock& block);
    bool IsOutOfMap() const;

    Event<float> PreOnUpdate;
    Event<float> LateOnUpdate;
    Event<PlayerState&> OnChangeState;
    void WriteState(StateFields& fields) const override;

protected:
    void RaiseChangeState() { OnChangeState.Raise(playerState_); }

private:
    void UpdateSpeed(float deltaTime);
    void UpdateStuck();
    Task<> WallSlideJump(Vec2i dir);
    void DoDash(int32_t direction);
    void DoDoubleJump();
    void DoTeleport(int32_t direction);
    void DoSpin(int32_t direction);
    void DoFly(int32_t direction);
    void DoReturn();
    void DoShadow();

    PlayerState playerState_;
    int32_t movingDirection_ = 0;
    int32_t lastMovingDirection_ = 0;
    float acceleration_ = 0.0f;
    int32_t suspectStuckFrameCount_ = 0;
    bool ignoreCollisionForWallslideBug_ = false;
    std::vector<BaseBlock*> stuckList_;
    CircleCollider* circleCollider_ = nullptr;
    PlayerController* controller_ = nullptr;
    PlayerSprite* sprite_ = nullptr;
    SceneObject* spriteObject_ = nullptr;
    PlayerWallSlider wallSlider_;
    int wallSliderListener_ = 0;

    friend class PlayerWallSlider;
};

}  // namespace qv
