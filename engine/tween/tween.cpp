/*
 * Passes calls on a Tween handle to the TweenCore behind it, provided that core has not ended. The
 * handle holds only a weak pointer, so it never keeps a tween alive between calls; each operation
 * first obtains a strong one through Live. Setters return the handle whether or not they reached a
 * core, so chains need no checks.
 */
#include "engine/tween/tween.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_core.h"

namespace qv {

// A tween may have ended in two ways: its core is freed, or it is dead but still listed until the
// manager compacts. The strong pointer returned also keeps the core in existence during the call,
// even if a callback makes the manager drop it.
std::shared_ptr<detail::TweenCore> Tween::Live() const {
    std::shared_ptr<detail::TweenCore> core = core_.lock();
    if (core && !core->Alive()) core.reset();
    return core;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto core = Live()) core->SetEase(ease, overshoot);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto core = Live()) core->SetLoops(count, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto core = Live()) core->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto core = Live()) core->SetRealTime(realTime);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto core = Live()) core->SetRelative(relative);
    return *this;
}

Tween& Tween::From() {
    if (auto core = Live()) core->MakeFrom();
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (auto core = Live()) core->SetTarget(key);
    return *this;
}

// Only the life token is kept, not a reference to the object.
Tween& Tween::LinkTo(const SceneObject& object) { return LinkTo(object.LifeToken()); }

Tween& Tween::LinkTo(std::weak_ptr<const void> token) {
    if (auto core = Live()) core->SetLink(std::move(token));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto core = Live()) core->SetOnUpdate(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto core = Live()) core->SetOnComplete(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto core = Live()) core->SetOnKill(std::move(callback));
    return *this;
}

// Works on paused tweens too, since pausing only stops Advance.
void Tween::Kill(bool complete) {
    if (auto core = Live()) {
        if (complete) {
            core->Finish();
        } else {
            core->Kill();
        }
    }
}

void Tween::Pause() {
    if (auto core = Live()) core->SetPaused(true);
}

void Tween::Play() {
    if (auto core = Live()) core->SetPaused(false);
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    auto core = Live();
    return core && !core->Paused();
}

int Tween::CompletedLoops() const {
    auto core = Live();
    return core ? core->CompletedLoops() : 0;
}

}  // namespace qv
