/*
 * Runs a ring from the moment it catches the ball until it launches it, times out or is hidden.
 * Show stops the ball and resets the angle, fixed steps then advance that angle, and DoAction
 * turns it into a launch velocity. Each ending goes through Release, and OnRelease undoes the
 * simulator registration made in Show. Hide leaves the ball's gravity at the zero set by Show, so
 * its caller has to deal with that.
 */
#include "ball/player_spin.h"

#include <cmath>

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "engine/math/vector_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

PlayerSpin::PlayerSpin() { ReceiveFrameUpdates(); }

PlayerSpin::PlayerSpin(const PlayerSpin& other) : Cloneable<PlayerSpin, BaseObject>(other), IHoldable(other) {}

void PlayerSpin::OnCreated() {
    BaseObject::OnCreated();
    if (SpriteRenderer* arrow = FindSpriteByRoleInChildren(Object(), "arrowRenderer")) arrow_ = &arrow->Object();
}

PlayerSpin* PlayerSpin::Show(Player& owner, int32_t rotateDirection) {
    // Obtain returns a reference and so has no null to report, which is why the pool is checked
    // first.
    if (Objects::Pool(owner.Ctx(), ClassName) == nullptr) {
        Log::Errorf("PlayerSpin: no template named ", ClassName);
        return nullptr;
    }
    auto* ring = dynamic_cast<PlayerSpin*>(&Objects::Obtain(owner.Ctx(), ClassName, nullptr));
    if (ring == nullptr) return nullptr;
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(owner.Ctx())) sim->RegisterUpdateHandler(ring);
    owner.SetGravityScale(0.0f);
    owner.SetVelocity(Vec2{});
    ring->SetPosition(owner.Position());
    ring->owner_ = &owner;
    // Pooled rings keep their last angle, since OnRelease doesn't clear it.
    ring->currentAngle_ = 0.0f;
    ring->rotateDirection_ = rotateDirection;
    ring->UpdateVisual();
    return ring;
}

Vec2 PlayerSpin::Direction() const {
    // The minus sign makes +1 clockwise: at 90 degrees, up is turned by -90 and points right.
    return VectorExtensions::AngleAxis(-currentAngle_ * static_cast<float>(rotateDirection_), Vec2::Up());
}

// The second turn fills from zero again: 450 degrees leaves 90, which gives 0.25.
float PlayerSpin::Fill() const { return std::fmod(currentAngle_, 360.0f) / 360.0f; }

Vec2 PlayerSpin::Hide() {
    // Read before Release, after which the ring may be reused with another angle.
    const Vec2 direction = Direction();
    Release();
    return direction;
}

void PlayerSpin::OnFixedUpdate(float deltaTime) {
    currentAngle_ += DegreesPerSecond * deltaTime;
    UpdateVisual();
    // Two full turns (within the rounding of the summed steps) without a press.
    if (currentAngle_ >= MaxAngle - 1e-3f) {
        // Die has to come before Release, because OnRelease clears owner_.
        if (owner_ != nullptr) owner_->Die();
        Release();
    }
}

void PlayerSpin::FrameUpdate(float /*deltaTime*/) {
    if (owner_ != nullptr) SetPosition(owner_->Position());
}

void PlayerSpin::DoAction(Player& ball, int32_t /*direction*/) {
    ball.RemoveAbility(Ability::Spin);
    ball.SetGravityScale(1.0f);
    const Vec2 d = Direction();
    // The two axes scale separately: a quarter turn with +1 gives (9.5, 0) and a half turn gives
    // (0, -11.5).
    const Vec2 velocity{d.x * LaunchX, d.y * LaunchY};
    ball.SetVelocity(velocity);
    // Fast enough sideways, the ball flies on as a dash.
    if (std::fabs(velocity.x) >= Player::MAX_ACCELERATION) ball.State().DashDirection = velocity.x > 0.0f ? 1 : -1;
    Release();
}

void PlayerSpin::OnRelease() {
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->UnregisterUpdateHandler(this);
    owner_ = nullptr;
}

void PlayerSpin::UpdateVisual() {
    // Uses the same signed angle as Direction, so the arrow drawn matches the launch.
    if (arrow_ != nullptr) arrow_->SetLocalRotation(-currentAngle_ * static_cast<float>(rotateDirection_));
}

void PlayerSpin::WriteState(StateFields& fields) const {
    fields.Float("angle", currentAngle_);
    fields.Int("turn", rotateDirection_);
    fields.Float("fill", Fill());
}

}  // namespace qv
