#pragma once
// The red-blue block: a small trigger until the ball (unless invisible) or
// anything else enters it; then it fades to red over 0.85 s, becomes a solid
// block that kills on contact, and 0.5 s later settles as a plain blue block
// for the rest of the play.
#include "core/base_block.h"
#include "engine/task/task.h"
#include "tiles/step_fade.h"

namespace qv {

class SpriteRenderer;

class RedBlue : public Cloneable<RedBlue, BaseBlock> {
public:
    enum class State { Transparent = 0, Changing = 1, Red = 2, Blue = 3 };
    static constexpr float ToRedDuration = 0.85f;
    static constexpr float ToBlueDuration = 0.5f;
    static constexpr float TriggerSize = 0.4f;
    static constexpr float SolidSize = 0.9995f;

    void OnCreated() override;
    void OnReset() override;
    void OnFixedUpdate(float deltaTime) override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    void OnTriggerEnterOther(BaseObject* obj) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;

    State CurrentState() const { return currentState; }
    float FillAlpha() const;

    SpriteRenderer* fillSprite = nullptr;
    State currentState = State::Transparent;
    void WriteState(StateFields& fields) const override;

private:
    void StartChange();
    Task<> Change(CancellationToken token);
    void SetBox(float size, bool trigger);
    StepFade fade_;
};

}  // namespace qv
