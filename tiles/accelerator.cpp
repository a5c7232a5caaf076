/*
 * Pushes the ball from the stay callback, so its speed is set again on each such call while the
 * contact lasts. Entering does no more than arm isFirstStay; the next stay consumes it to restart
 * the blink and play the sound once per entry. The blink is a cancellable task counted in physics
 * steps, and the earlier one is stopped first because both would write the same sprites' alpha.
 */
#include "tiles/accelerator.h"

#include <algorithm>

#include "ball/player.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "fx/audio.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

namespace {

float SignOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

void Accelerator::OnCreated() {
    BaseTile::OnCreated();
    border = SpriteSlots::Find(Object(), "border");
    arrow = SpriteSlots::Find(Object(), "arrow");
}

void Accelerator::SetAlpha(float alpha) {
    if (border != nullptr) SpriteSlots::SetAlpha(*border, alpha);
    if (arrow != nullptr) SpriteSlots::SetAlpha(*arrow, alpha);
}

void Accelerator::OnReset() {
    BaseTile::OnReset();
    SetAlpha(1.0f);
}

void Accelerator::OnTriggerEnterPlayer(IBall& /*ball*/) { isFirstStay = true; }

void Accelerator::OnTriggerStayPlayer(IBall& ball) {
    Player& player = ball.AsPlayer();
    Accelerate(player);
    if (!isFirstStay) return;
    isFirstStay = false;
    ResetState(player);
    StopTask();
    Flash(Interval, Token()).Forget();
    Audio::Jump(Ctx());
}

void Accelerator::ResetState(Player& ball) {
    if (ball.CanKeepAcceleration()) {
        ball.SetNormalStateWithKeepAcceleration();
    } else {
        ball.SetNormalState();
    }
}

void Accelerator::Accelerate(Player& ball) {
    const Vec2 v = ball.Velocity();
    ResetState(ball);
    const Vec2i dir = Direction();
    // The axis the pad points along drops its old speed; the other keeps it but is still clamped.
    // With dir (1, 0), a velocity of (4, -12) becomes (10, -10.625).
    const float vx = std::clamp((dir.x != 0 ? 0.0f : v.x) + static_cast<float>(dir.x) * MaxSpeed, -MaxSpeed, MaxSpeed);
    const float vy = std::clamp((dir.y != 0 ? 0.0f : v.y) + static_cast<float>(dir.y) * MaxJump, -MaxJump, MaxJump);
    ball.SetVelocity(Vec2{vx, vy});
    if (dir.x != 0 && ball.CanKeepAcceleration()) {
        ball.State().KeepAccelerationDirection = static_cast<int32_t>(SignOf(vx));
    }
    ball.TryFixWallThrow(dir.ToFloat());
}

Task<> Accelerator::Flash(float duration, CancellationToken token) {
    SetAlpha(1.0f);
    const float dt = TilePhysics::FixedStep(Object());
    while (duration >= 0.0f) {
        co_await TimeTask::WaitForFixedUpdate(token);
        duration -= dt;
        // With 0.15 s left the alpha is 0.5. The loop ends below zero, so min caps the last step
        // at 1.
        SetAlpha(std::min(1.0f, (Interval - duration) / Interval));
    }
}

void Accelerator::WriteState(StateFields& fields) const {
    fields.Bool("firstStay", isFirstStay);
}

}  // namespace qv
