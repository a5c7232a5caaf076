/*
 * Keeps at most one return marker per session, held in the play context. Show creates it or moves
 * the existing one, and Hide gives it back. OnRelease and OnDestroyed also clear the context's
 * pointer, so it doesn't outlast the marker whichever way that goes.
 */
#include "ball/return_object.h"

#include <cmath>

#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"

namespace qv {

ReturnObject::ReturnObject() { ReceiveFrameUpdates(); }

ReturnObject* ReturnObject::Show(PlayContext& ctx, Vec2 position) {
    ReturnObject* marker = ctx.Marker();
    if (marker == nullptr) {
        if (Objects::Pool(ctx, ClassName) == nullptr) {
            Log::Errorf("ReturnObject: no template named ", ClassName);
            return nullptr;
        }
        marker = dynamic_cast<ReturnObject*>(&Objects::Obtain(ctx, ClassName, nullptr));
        if (marker == nullptr) return nullptr;
        ctx.SetMarker(marker);
    }
    marker->SetPosition(position);
    marker->Object().SetActive(true);
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(ctx)) {
        // A marker that is already in use is registered from its earlier Show, so it is taken out
        // first to avoid a second entry.
        sim->UnregisterUpdateHandler(marker);
        sim->RegisterUpdateHandler(marker);
    }
    return marker;
}

void ReturnObject::Hide(PlayContext& ctx) {
    ReturnObject* marker = ctx.Marker();
    if (marker == nullptr) return;
    // Cleared before Release, so the context no longer names the marker while it is being
    // released.
    ctx.SetMarker(nullptr);
    marker->Release();
}

Vec2 ReturnObject::GetPosition(const PlayContext& ctx) {
    const ReturnObject* marker = ctx.Marker();
    // (0, 0) can also be a real position; use Instance to tell whether a marker exists.
    return marker != nullptr ? marker->Position() : Vec2{};
}

ReturnObject* ReturnObject::Instance(const PlayContext& ctx) { return ctx.Marker(); }

void ReturnObject::FrameUpdate(float deltaTime) {
    // The angle wraps at a full turn: 350 degrees plus a 0.05 s frame is 368, stored as 8.
    const float angle = std::fmod(Object().LocalRotation() + DegreesPerSecond * deltaTime, 360.0f);
    Object().SetLocalRotation(angle);
}

void ReturnObject::OnRelease() {
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->UnregisterUpdateHandler(this);
    // Covers a release that didn't come through Hide; the comparison protects a different marker
    // that is now in use.
    if (Ctx().Marker() == this) Ctx().SetMarker(nullptr);
}

void ReturnObject::OnDestroyed() {
    if (PlayContext* ctx = PlayContext::Find(Object()); ctx != nullptr && ctx->Marker() == this) ctx->SetMarker(nullptr);
}

}  // namespace qv
