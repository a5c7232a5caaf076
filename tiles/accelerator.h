#pragma once
// The speed pad: a trigger tile that, every physics step the ball is inside,
// sets the ball's speed along the pad's direction to the pad's full speed
// (10 sideways, 10.625 upwards) and keeps the speed across it; on entry it
// also blinks out and fades back in with a "Jump".
#include "core/base_tile.h"
#include "engine/task/task.h"

namespace qv {

class Player;
class SpriteRenderer;

class Accelerator : public Cloneable<Accelerator, BaseTile> {
public:
    static constexpr float MaxSpeed = 10.0f;
    static constexpr float MaxJump = 10.625f;
    static constexpr float Interval = 0.3f;

    void OnCreated() override;
    void OnReset() override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    void OnTriggerStayPlayer(IBall& ball) override;

    void Accelerate(Player& ball);

    SpriteRenderer* border = nullptr;
    SpriteRenderer* arrow = nullptr;
    bool isFirstStay = false;
    void WriteState(StateFields& fields) const override;

private:
    static void ResetState(Player& ball);
    void SetAlpha(float alpha);
    Task<> Flash(float duration, CancellationToken token);
};

}  // namespace qv
