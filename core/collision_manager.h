#pragma once
// Ball contacts with tiles are not handled when the physics engine reports
// them: each is classified by the side of the tile that was hit, queued in
// order of the tiles' collision priority, and handed to the tile's
// OnCollisionEnterPlayer at the end of the same physics step, before any
// other end-of-step work. At most one contact per step with a rotating
// launcher survives (the one nearest the ball's centre).
#include <vector>

#include "core/collision_direction.h"
#include "core/tile_kind.h"
#include "engine/math/vec.h"

namespace qv {

class BaseObject;
class IBall;
class PlayContext;
struct Collision;

// Every queue operation acts on the dispatcher of the given session.
class CollisionManager {
public:
    using Direction = CollisionDirection;

    struct Data {
        IBall* player = nullptr;
        BaseObject* obj = nullptr;
        float dist = 0.0f;     // squared distance ball centre → first contact point
        Vec2 normal;           // from the ball into the object; (0, 0) when injected
        Direction direction = Direction::Top;
    };

    // One session's queue.
    struct State {
        std::vector<Data> collisions;
        std::vector<Data> dispatching;
        bool started = false;
    };

    // Starts the dispatcher on the session's engine (once; later calls do
    // nothing). The play context does it when it is made.
    static void Init(PlayContext& ctx);
    // The side of the tile that the contact touched, from the first contact
    // point's normal as the tile sees it (pointing from the ball into it).
    static Direction GetDirection(const Collision& collision);
    static Direction GetDirection(Vec2 normal);
    // Queues a contact; `collision` null is an injected contact (Top, no normal).
    static void AddCollision(PlayContext& ctx, IBall& player, BaseObject& obj, const Collision* collision);
    // The one-per-step rule for objects of `kind`: true when the new contact
    // replaced a farther queued one of that kind or lost against a nearer one.
    static bool SetCollision(PlayContext& ctx, TileKind kind, IBall& player, BaseObject& obj,
                             const Collision* collision, float dist, Direction direction);

    // This step's queue, in dispatch order (tests).
    static const std::vector<Data>& Queue(PlayContext& ctx);
    // Hands every queued contact to its object and empties the queue.
    static void Dispatch(PlayContext& ctx);
};

}  // namespace qv
