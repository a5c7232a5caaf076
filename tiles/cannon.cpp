/*
 * Charges a fill sprite on a timer and launches child balls. FireTask, started by OnStart,
 * alternates ChargeWait with a red Fire, while landings on top call Fire directly for a blue ball
 * and leave the timer alone. Both kinds of shot use the speed that FireTask reads from the
 * properties.
 */
#include "tiles/cannon.h"

#include <algorithm>

#include "ball/iportal_exit.h"
#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void Cannon::OnCreated() {
    BaseParentBlock<CannonBallChild>::OnCreated();
    fillSprite = SpriteSlots::Find(Object(), "fillSprite");
}

float Cannon::FillAlpha() const { return fillSprite != nullptr ? SpriteSlots::GetColor(*fillSprite).a : 0.0f; }

void Cannon::OnReset() {
    BaseParentBlock<CannonBallChild>::OnReset();
    if (fillSprite != nullptr) SpriteSlots::SetAlpha(*fillSprite, 0.5f);
}

void Cannon::OnStart() {
    BaseParentBlock<CannonBallChild>::OnStart();
    StopTask();
    FireTask(Token()).Forget();
}

Task<> Cannon::FireTask(CancellationToken token) {
    // All three are read before the interval check, because blue shots still need the speed when a
    // zero interval ends the timed loop.
    delay = GetProperty(Property::Delay);
    interval = GetProperty(Property::Interval);
    speed = GetProperty(Property::Speed);
    if (interval <= 0.0f) co_return;
    // The delay is split so that its last 0.5 s is spent charging: a delay of 2 waits 1.5 here and
    // charges for the rest.
    float r = co_await TimeTask::Wait(delay - AlphaDuration, token);
    r = co_await ChargeWait(r + AlphaDuration, token);
    while (true) {
        // An interval above 0 but below 0.1 gets this far after the delay and ends without a red
        // shot.
        if (interval < MinInterval) co_return;
        Fire(CannonBallChild::Color::Red);
        r = co_await ChargeWait(r + interval, token);
    }
}

// Counts down in physics steps and returns the overshoot, zero or negative, for the caller to add
// to its next wait. With a step of 0.04 and 0.15 to wait, four steps end at -0.01, so the next
// wait begins at 0.14. The body runs before the test, so even a zero wait takes one step.
Task<float> Cannon::ChargeWait(float duration, CancellationToken token) {
    if (fillSprite != nullptr) SpriteSlots::SetAlpha(*fillSprite, 0.5f);
    const float dt = TilePhysics::FixedStep(Object());
    do {
        co_await TimeTask::WaitForFixedUpdate(token);
        duration -= dt;
        if (duration <= AlphaDuration && fillSprite != nullptr) {
            // The alpha is 0.5 with 0.5 s left, 0.75 with 0.25 s left and 1 at zero; the min caps
            // the overshoot.
            SpriteSlots::SetAlpha(*fillSprite, std::min(1.0f, (AlphaDuration - duration) * 2.0f * 0.5f + 0.5f));
        }
    } while (duration > 0.0f);
    co_return duration;
}

void Cannon::OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) {
    BaseParentBlock<CannonBallChild>::OnCollisionEnterPlayerTop(ball, normal);
    Fire(CannonBallChild::Color::Blue);
}

void Cannon::OnCollisionEnter(const Collision& collision) {
    BaseParentBlock<CannonBallChild>::OnCollisionEnter(collision);
    if (collision.OtherObject == nullptr || !collision.OtherObject->CompareTag("AsteroidChild")) return;
    if (CollisionManager::GetDirection(collision) == CollisionManager::Direction::Top) Fire(CannonBallChild::Color::Blue);
}

// A cannon at (3, 4) facing up starts the ball at (3, 4.95). A facing portal replaces both start
// and direction with those of its exit; if it has no exit, the cannon's own values stand.
CannonBallChild* Cannon::Fire(CannonBallChild::Color color) {
    CannonBallChild& ball = ObtainChild();
    Vec2i dir = Direction();
    Vec2 from = Position() + dir.ToFloat() * 0.95f;
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    BaseTile* front = sim != nullptr ? sim->Get(TilePosition() + dir) : nullptr;
    if (IsPortalAndFaceToFace(front, dir)) {
        auto* portal = dynamic_cast<IPortalExit*>(front);
        if (BaseObject* exit = portal != nullptr ? portal->WayOut() : nullptr) {
            dir = exit->Direction();
            from = exit->Position() + dir.ToFloat() * 0.5f;
        }
    }
    ball.SetPositionForce(from);
    // Cleared so that a reused ball does not keep the velocity of its last flight.
    ball.SetVelocity(Vec2{});
    ball.Set(dir, speed, color);
    ball.RecordRigidbody();
    return &ball;
}

void Cannon::WriteState(StateFields& fields) const {
    fields.Float("delay", delay);
    fields.Float("interval", interval);
    fields.Float("speed", speed);
    fields.Float("charge", FillAlpha());
    fields.Int("balls", static_cast<int64_t>(Children().size()));
}

}  // namespace qv
