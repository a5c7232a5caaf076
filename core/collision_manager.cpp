/*
 * Keeps the ball contacts of a physics step in the session's State and hands them out once the
 * engine has finished that step. AddCollision classifies a contact and inserts it by priority,
 * SetCollision first settles rivals among rotating launchers, and the hook set up by Init runs
 * Dispatch. Entries hold plain pointers, so the ball and the object must live until that dispatch.
 */
#include "core/collision_manager.h"

#include <cmath>

#include "core/base_object.h"
#include "core/base_tile.h"
#include "core/iball.h"
#include "engine/physics/collision.h"
#include "core/play_context.h"
#include "engine/runtime/engine.h"

namespace qv {

namespace {

TileKind KindOf(BaseObject* obj) {
    BaseTile* tile = obj != nullptr ? obj->AsTile() : nullptr;
    return tile != nullptr ? tile->Kind() : TileKind::Other;
}

}  // namespace

void CollisionManager::Init(PlayContext& ctx) {
    State& s = ctx.Contacts();
    if (s.started) return;
    s.started = true;
    s.collisions.clear();
    // A post-physics hook runs after the physics engine and before every
    // end-of-step wait: the contacts are handled first among them.
    PlayContext* session = &ctx;
    ctx.GetEngine().AddPostPhysicsHook([session] { Dispatch(*session); });
}

// The tests run in order and the first match wins, so a y above 0.08 gives Bottom whatever the x.
// With the normal pointing down into the tile, (0.6, -0.8) is Top, while (0.95, -0.31) is too flat
// for Top and too steep for a side, so it is Edge.
CollisionManager::Direction CollisionManager::GetDirection(Vec2 n) {
    if (std::fabs(n.y) <= 0.08f && n.x > 0.8f) return Direction::Right;
    if (std::fabs(n.y) <= 0.08f && n.x < -0.2f) return Direction::Left;
    if (n.y > 0.0f) return Direction::Bottom;
    if (n.x == 0.0f && n.y == -1.0f) return Direction::Top;
    if (std::fabs(n.x) < 0.9f && n.y <= -0.5f) return Direction::Top;
    return Direction::Edge;
}

CollisionManager::Direction CollisionManager::GetDirection(const Collision& collision) {
    return GetDirection(collision.Normal);
}

void CollisionManager::AddCollision(PlayContext& ctx, IBall& player, BaseObject& obj, const Collision* collision) {
    State& s = ctx.Contacts();
    Init(ctx);  // never drop a contact for want of a dispatcher
    Data data;
    data.player = &player;
    data.obj = &obj;
    // An injected contact keeps the defaults of Data, and its distance of 0 beats a farther queued
    // launcher.
    if (collision != nullptr) {
        const Vec2 d = player.BallTile().Position() - collision->Point;
        data.dist = d.x * d.x + d.y * d.y;
        data.direction = GetDirection(*collision);
        data.normal = collision->Normal;
    }
    if (!s.collisions.empty() &&
        SetCollision(ctx, TileKind::ShooterWays, player, obj, collision, data.dist, data.direction)) {
        return;
    }
    // Equal priorities are passed over, so they keep their order of arrival: with 1, 2, 2 queued,
    // a new 1 goes second and a new 2 last.
    auto it = s.collisions.begin();
    while (it != s.collisions.end() && it->obj->CollisionPriority() <= obj.CollisionPriority()) ++it;
    s.collisions.insert(it, data);
}

bool CollisionManager::SetCollision(PlayContext& ctx, TileKind kind, IBall& player, BaseObject& obj,
                                    const Collision* collision, float dist, Direction direction) {
    if (KindOf(&obj) != kind) return false;
    bool found = false;
    for (Data& d : ctx.Contacts().collisions) {
        if (KindOf(d.obj) != kind) continue;
        // With 0.30 queued, a new 0.25 overwrites that entry at its place in the queue; 0.30 or
        // 0.40 leaves it, and the new contact is dropped.
        if (dist < d.dist) {
            d = Data{&player, &obj, dist, collision != nullptr ? collision->Normal : Vec2{}, direction};
            return true;
        }
        found = true;
    }
    return found;
}

const std::vector<CollisionManager::Data>& CollisionManager::Queue(PlayContext& ctx) {
    return ctx.Contacts().collisions;
}

void CollisionManager::Dispatch(PlayContext& ctx) {
    State& s = ctx.Contacts();
    if (s.collisions.empty()) return;
    // A reaction may queue further contacts (an injected one); they wait for
    // the next dispatch instead of changing the list being walked.
    s.dispatching.swap(s.collisions);
    IPlayEventSink* events = ctx.Events();
    for (const Data& d : s.dispatching) {
        if (events != nullptr) events->OnContactDispatched(*d.player, *d.obj, d.direction, d.normal);
        d.obj->OnCollisionEnterPlayer(*d.player, d.direction, d.normal);
    }
    s.dispatching.clear();
}

}  // namespace qv
