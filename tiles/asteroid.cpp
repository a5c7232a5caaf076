/*
 * Each start runs one task that alternates between dropping a rock and a wait that fades the
 * sprite in. Every fade returns its leftover time, zero or negative, and the next one adds it, so
 * overshoot from whole physics steps does not pile up over the intervals.
 */
#include "tiles/asteroid.h"

#include <algorithm>

#include "core/game_map_simulator.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void Asteroid::OnCreated() {
    BaseParentBlock<AsteroidChild>::OnCreated();
    spriteRenderer = SpriteSlots::Find(Object(), "spriteRenderer");
}

void Asteroid::SetAlpha(float alpha) {
    if (spriteRenderer != nullptr) SpriteSlots::SetAlpha(*spriteRenderer, alpha);
}

void Asteroid::OnObtain() {
    BaseParentBlock<AsteroidChild>::OnObtain();
    SetAlpha(1.0f);
}

void Asteroid::OnReset() {
    BaseParentBlock<AsteroidChild>::OnReset();
    SetAlpha(1.0f);
}

void Asteroid::OnStart() {
    BaseParentBlock<AsteroidChild>::OnStart();
    SetAlpha(0.0f);
    StopTask();
    SpawnTask(Token()).Forget();
}

AsteroidChild& Asteroid::Spawn() {
    // Room is made before the new rock is obtained: with ten present, the front one breaks first.
    if (children.size() >= MaxRocks) children.front()->Destroy();
    AsteroidChild& rock = ObtainChild();
    rock.SetPositionForce(Position());
    rock.RecordRigidbody();
    return rock;
}

Task<> Asteroid::SpawnTask(CancellationToken token) {
    const float d = GetProperty(Property::Delay);
    const float t = GetProperty(Property::Interval);
    // The fade is taken out of the delay: a delay of 2 waits 1.5 s, then fades for 0.5 s.
    float r = co_await TimeTask::Wait(d - AlphaDuration, token);
    r = co_await FadeWait(r + AlphaDuration, token);
    while (Object().ActiveInHierarchy()) {
        Spawn();
        // A non-positive interval drops the one rock only.
        if (t <= 0.0f) co_return;
        r = co_await FadeWait(r + t, token);
    }
}

Task<float> Asteroid::FadeWait(float duration, CancellationToken token) {
    SetAlpha(duration > 0.0f ? 0.0f : 1.0f);
    const float dt = TilePhysics::FixedStep(Object());
    // Waits at least one physics step even for a non-positive duration, so the spawn loop yields
    // between rocks.
    do {
        co_await TimeTask::WaitForFixedUpdate(token);
        duration -= dt;
        // The factor 2 is 1 / AlphaDuration and must change with it; 0.25 s left gives alpha 0.5.
        if (duration <= AlphaDuration) SetAlpha(std::min(1.0f, (AlphaDuration - duration) * 2.0f));
    } while (duration > 0.0f);
    co_return duration;
}

void Asteroid::WriteState(StateFields& fields) const {
    fields.Int("rocks", static_cast<int64_t>(Children().size()));
    fields.Float("fill", spriteRenderer != nullptr ? SpriteSlots::GetColor(*spriteRenderer).a : 0.0f);
}

}  // namespace qv
