/*
 * Turns the ball's ability bits into a colour and two marker flags, then pushes them to the scene.
 * Bind subscribes to the ball, and each state change rebuilds the whole look from white instead of
 * adjusting the last one. Changes to the look end in Apply, while FrameUpdate turns the markers
 * separately.
 */
#include "ball/player_sprite.h"

#include <cmath>

#include "ball/ability.h"
#include "ball/player.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

PlayerSprite::PlayerSprite() { ReceiveFrameUpdates(); }

PlayerSprite::PlayerSprite(const PlayerSprite& other) : Cloneable<PlayerSprite>(other) {}

void PlayerSprite::OnCreated() {
    renderer_ = Object().GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = FindSpriteByRoleInChildren(Object(), "returnSprite")) returnMarker_ = &r->Object();
    if (SpriteRenderer* r = FindSpriteByRoleInChildren(Object(), "shadowSprite")) shadowMarker_ = &r->Object();
    ResetSprite();
}

void PlayerSprite::Bind(Player& ball) {
    // Binding the same ball again would add a second handler. The handler captures this, so the
    // sprite must still exist whenever the ball raises the event.
    if (ball_ == &ball) return;
    ball_ = &ball;
    ball.OnChangeState.Add([this](PlayerState& state) { OnChangeState(state); });
}

void PlayerSprite::ResetSprite() {
    color_ = Color::White();
    returnShown_ = false;
    shadowShown_ = false;
    Apply();
}

void PlayerSprite::SetAlpha(float alpha) {
    // This alpha lasts until the next ResetSprite or OnChangeState, as both start again from
    // white.
    color_.a = alpha;
    Apply();
}

void PlayerSprite::OnChangeState(const PlayerState& state) {
    color_ = Color::White();
    returnShown_ = false;
    shadowShown_ = false;
    const int32_t a = state.Abilities;
    if (a != 0) {
        auto has = [a](int32_t flag) { return (a & flag) == flag; };
        returnShown_ = has(Ability::Return);
        shadowShown_ = has(Ability::Shadow);
        // Later rules win; the alpha is kept.
        auto tint = [this](float r, float g, float b) { color_ = Color{r, g, b, color_.a}; };
        // With Dash and Fly both held, the ball ends up light blue, not black.
        if (has(Ability::Dash)) tint(0.0f, 0.0f, 0.0f);
        if (has(Ability::DoubleJump)) tint(0.5f, 0.0f, 0.0f);
        if (has(Ability::Teleport)) tint(0.0f, 0.5f, 0.0f);
        if (has(Ability::Spin)) tint(0.5f, 0.0f, 0.5f);
        if (has(Ability::Fly)) tint(0.5f, 0.75f, 1.0f);
        color_.a = has(Ability::Hide) ? 0.0f : 1.0f;
        if (has(Ability::Invisible)) color_.a = 0.5f;
        // Hide is tested again because Invisible has just set 0.5; with both held, the alpha goes
        // 0, 0.5, 0.
        if (has(Ability::Hide)) color_.a = 0.0f;
    }
    Apply();
}

void PlayerSprite::FrameUpdate(float deltaTime) {
    rotaterObjectAngle_ += MarkerDegreesPerSecond * deltaTime;
    // Wrapping keeps the angle small, so float precision doesn't fade over a long session.
    rotaterObjectAngle_ = std::fmod(rotaterObjectAngle_, 360.0f);
    if (returnMarker_ != nullptr) returnMarker_->SetLocalRotation(rotaterObjectAngle_);
    // Half a turn apart, the two markers stay on opposite sides when both show.
    if (shadowMarker_ != nullptr) shadowMarker_->SetLocalRotation(rotaterObjectAngle_ + 180.0f);
}

void PlayerSprite::Apply() {
    if (renderer_ != nullptr) renderer_->SetColor(color_);
    if (returnMarker_ != nullptr) returnMarker_->SetActive(returnShown_);
    if (shadowMarker_ != nullptr) shadowMarker_->SetActive(shadowShown_);
}

}  // namespace qv
