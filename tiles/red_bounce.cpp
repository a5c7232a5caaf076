/*
 * Throws a dynamic block along its direction at a fixed rhythm and shows each coming throw by
 * fading in the fill. OnStart launches BounceTask, which alternates between FadeWait and setting
 * the velocity until its token is cancelled. OnReset clears the motion and switches enabledForce
 * off, and OnStart switches it on; UpdateFreezePosition follows the flag in both.
 */
#include "tiles/red_bounce.h"

#include <algorithm>

#include "core/game_map_simulator.h"
#include "core/iball.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void RedBounce::OnCreated() {
    DynamicBlock::OnCreated();
    fillSprite = SpriteSlots::Find(Object(), "fillSprite");
    spriteTransform = fillSprite != nullptr ? &fillSprite->Object() : nullptr;
}

float RedBounce::FillAlpha() const { return fillSprite != nullptr ? SpriteSlots::GetColor(*fillSprite).a : 0.0f; }

void RedBounce::SetFillAlpha(float alpha) {
    if (fillSprite != nullptr) SpriteSlots::SetAlpha(*fillSprite, alpha);
}

void RedBounce::OnReset() {
    DynamicBlock::OnReset();
    enabledForce = false;
    if (body_ != nullptr) {
        // Without this, the speed of the last throw would carry over into the next play.
        body_->SetVelocity(Vec2{});
        body_->SetAngularVelocity(0.0f);
    }
    SetFillAlpha(0.0f);
    UpdateFreezePosition();
}

void RedBounce::OnSetDirection() {
    DynamicBlock::OnSetDirection();
    UpdateFreezePosition();
}

void RedBounce::OnStart() {
    DynamicBlock::OnStart();
    StopTask();
    BounceTask(Token()).Forget();
    enabledForce = true;
    UpdateFreezePosition();
}

Task<> RedBounce::BounceTask(CancellationToken token) {
    const float d = GetProperty(Property::Delay);
    const float t = GetProperty(Property::Interval);
    const float v = GetProperty(Property::Value);
    // Without a positive interval the block is never thrown and its fill stays empty.
    if (t <= 0.0f) co_return;
    // The delay is split so that its last half second is the fade: a delay of 2 waits 1.5 and then
    // fades for 0.5.
    float r = co_await TimeTask::Wait(d - AlphaDuration, token);
    r = co_await FadeWait(r + AlphaDuration, token);
    while (true) {
        if (body_ != nullptr) body_->SetVelocity(Direction().ToFloat() * (v - InterpolateValue));
        r = co_await FadeWait(r + t, token);
    }
}

Task<float> RedBounce::FadeWait(float duration, CancellationToken token) {
    SetFillAlpha(duration > 0.0f ? 0.0f : 1.0f);
    const float dt = TilePhysics::FixedStep(Object());
    // The loop body runs at least once, so each call takes one physics step or more, even for a
    // duration of 0 or less.
    do {
        co_await TimeTask::WaitForFixedUpdate(token);
        duration -= dt;
        // With 0.25 s left the alpha is 0.5, and at 0 it is 1. The cap is needed because the
        // duration can end below 0.
        if (duration <= AlphaDuration) SetFillAlpha(std::min(1.0f, (AlphaDuration - duration) * 2.0f));
    } while (duration > 0.0f);
    // The result is 0 or negative: with steps of 0.02, a wait of 0.05 ends at -0.01. The caller
    // adds it to the next interval, so the rhythm does not drift.
    co_return duration;
}

void RedBounce::OnCollisionEnterPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) { ball.Die(); }

void RedBounce::WriteState(StateFields& fields) const {
    fields.Float("fill", FillAlpha());
    fields.Point("velocity", Velocity());
}

}  // namespace qv
