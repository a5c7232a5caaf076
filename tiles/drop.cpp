/*
 * Switches a dynamic block between two states, frozen and falling, with enabledForce as the flag
 * that tells them apart. Creation and reset freeze it, and the ball's first landing melts it.
 * While it falls, the fixed update keeps its body awake and the stay handler deals with a ball
 * underneath.
 */
#include "tiles/drop.h"

#include "ball/player.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Drop::OnCreated() {
    DynamicBlock::OnCreated();
    spriteRenderers.clear();
    Object().GetComponentsInChildren(spriteRenderers, true);
    Freeze();
}

void Drop::SetAlpha(float alpha) {
    for (SpriteRenderer* s : spriteRenderers) SpriteSlots::SetAlpha(*s, alpha);
}

// The first renderer stands for all of them, as SetAlpha gives each the same value; without
// renderers the result is 0.
float Drop::Alpha() const { return spriteRenderers.empty() ? 0.0f : SpriteSlots::GetColor(*spriteRenderers.front()).a; }

void Drop::Freeze() {
    SetAlpha(FrozenAlpha);
    enabledForce = false;
    if (body_ == nullptr) return;
    body_->SetFreezeRotation(true);
    body_->SetFreezeX(true);
    body_->SetFreezeY(true);
    // Drops leftover speed, so that none is carried into the next fall.
    body_->SetVelocity(Vec2{});
}

void Drop::Melt() {
    SetAlpha(1.0f);
    enabledForce = true;
    UpdateFreezePosition();
    if (body_ != nullptr) {
        body_->SetVelocity(Vec2{});
        body_->WakeUp();
    }
}

void Drop::OnReset() {
    DynamicBlock::OnReset();
    if (body_ != nullptr) body_->SetVelocity(Vec2{});
    Freeze();
}

void Drop::OnStart() {
    DynamicBlock::OnStart();
    enabledForce = false;
    if (body_ != nullptr) body_->SetType(BodyType::Dynamic);
}

void Drop::OnFixedUpdate(float deltaTime) {
    DynamicBlock::OnFixedUpdate(deltaTime);
    // A falling block never sleeps.
    if (enabledForce && body_ != nullptr && body_->Type() == BodyType::Dynamic) body_->WakeUp();
}

void Drop::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    DynamicBlock::OnCollisionEnterPlayerTop(ball, normal);
    // While this count is above zero OnCollisionStayPlayer leaves the ball's speed alone, so the
    // landing that starts the fall does not also drag the ball.
    leftFrameCountIgnoreCollisionStay = 2;
    if (!enabledForce) Melt();
}

void Drop::OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    DynamicBlock::OnCollisionStayPlayer(ball, direction, normal);
    if (leftFrameCountIgnoreCollisionStay > 0 || !enabledForce) return;
    Player& player = ball.AsPlayer();
    // Only a ball more than half a block below the centre and still rising takes the block's
    // vertical speed; one beside or above it keeps its own.
    if (player.Y() < Y() - Size() * 0.5f && player.Velocity().y > 0.0f) player.SetVelocityY(Velocity().y);
}

void Drop::OnAddState(int32_t state) {
    DynamicBlock::OnAddState(state);
    // The wake-up in OnFixedUpdate asks for a dynamic body, so it pauses until the magnet state is
    // removed.
    if (state == TileStateMagnet && body_ != nullptr) body_->SetType(BodyType::Kinematic);
}

void Drop::OnRemoveState(int32_t state) {
    DynamicBlock::OnRemoveState(state);
    if (state == TileStateMagnet && body_ != nullptr) body_->SetType(BodyType::Dynamic);
}

void Drop::WriteState(StateFields& fields) const {
    fields.Bool("falling", IsFalling());
    fields.Float("alpha", Alpha());
}

}  // namespace qv
