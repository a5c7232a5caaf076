#pragma once
// The physics world of one scene, over Box2D.
//
// Set-up and teardown order: create the world first, hand it to the scene
// with Scene::SetPhysics before any object with a body or collider exists, and
// destroy it after the scene's objects (declare it before the Scene it serves).
// A world destroyed first detaches every component, which then does nothing.
//
// Each fixed step the owner calls Step(dt). Step applies queued collider
// changes, runs b2World::Step, writes dynamic and kinematic poses back to
// their objects, finds the contacts Box2D does not make (kinematic against
// static or kinematic), and then delivers the step's contact events to the
// components of both objects of each pair, in this order:
//   1. solid contact enter      OnCollisionEnter
//   2. solid contact stay       OnCollisionStay   (from the step after the enter)
//   3. trigger enter            OnTriggerEnter
//   4. trigger stay             OnTriggerStay     (every step, the first included)
//   5. trigger exit             OnTriggerExit
//   6. solid contact exit       OnCollisionExit
// Within a group pairs go in order of their colliders' creation serials
// (lower pair first), and within a pair the side with the lower serial first.
// A receiver gets an event on its collider's object and, when the collider
// rides on an ancestor's body, on that object too. Enter and stay go only to
// colliders that are still active and enabled; exit also reaches colliders
// that were disabled or deactivated. A pair whose other collider has been
// destroyed is not delivered. Handlers may change anything, including
// destroying either object.
//
// Bodies never sleep (sleeping is turned off in the world): a trigger created
// over a resting body reports at once, and the few dynamic bodies of a level
// cost little awake.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_matrix.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Transform;
struct b2AABB;
struct b2Vec2;

namespace qv {

class Collider;
class RigidBody;
class ContactTracker;
class LayerContactFilter;
struct ContactEvent;

class PhysicsWorld {
public:
    static constexpr int LayerCount = LayerMatrix::LayerCount;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Vec2 gravity = {0.0f, -20.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    // Box2D solver iterations (default 8 velocity, 3 position).
    void SetIterations(int velocityIterations, int positionIterations);

    // One fixed step. Not re-entrant: calling it from a contact handler throws std::logic_error.
    void Step(float dt);
    uint64_t StepCount() const { return stepCount_; }
    // Ray casts and overlap queries made so far (benchmarks compare like with
    // like); rays answered from a memo are not among them.
    uint64_t QueryCount() const { return queryCount_; }
    // Rays answered from a memo without a cast.
    uint64_t RememberedCount() const { return rememberedCount_; }

    // The symmetric layer collision matrix; every pair collides by default.
    // Layers outside 0–31 throw std::out_of_range.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const { return layers_.Get(a, b); }
    // Whether contacts between two layers are reported; every pair is by
    // default. An unreported pair still collides (Box2D still solves it when
    // one side is dynamic) but produces no contact events, and the kinematic
    // pass does not look for it: for pairs that nothing handles. Decided when
    // a pair begins. Layers outside 0–31 throw std::out_of_range.
    void SetLayerContactEvents(int a, int b, bool report) { reports_.Set(a, b, report); }
    bool GetLayerContactEvents(int a, int b) const { return reports_.Get(a, b); }

    // Queries see enabled colliders of active objects whose layer bit is set in
    // `mask` (bit i = layer i); triggers only when `includeTriggers`.
    //
    // Every collider the ray meets, nearest first (ties by creation serial),
    // into `out`; returns how many were written. A collider containing the
    // origin is a hit at distance 0. A zero distance or direction is a point test.
    size_t RayCast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit> out,
                   bool includeTriggers = true);
    std::optional<RaycastHit> RayCastFirst(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                           bool includeTriggers = true);
    // Which colliders end a ray for RayCastToStop. Stops may look only at
    // the collider, its object and its layer; two stops with the same key
    // must answer alike (a ray memo tells them apart by the key).
    class RayStop {
    public:
        explicit RayStop(const void* key = nullptr) : key_(key) {}
        virtual bool Stops(const Collider& collider) const = 0;
        const void* Key() const { return key_; }

    protected:
        ~RayStop() = default;

    private:
        const void* key_;
    };
    // The hits of one ray kept from one call to the next (RayCastToStop with
    // a memo). The ray is cast again only when its origin, direction, reach,
    // mask or stop changed, or when a collider of the mask was created,
    // destroyed, moved or put on another layer where the ray reaches, up to
    // a little behind its nearest stop; otherwise the kept hits are the
    // answer, exactly as a new cast would give them up to that stop.
    class RayMemo {
    public:
        // Keeps at most `capacity` hits, nearest first.
        explicit RayMemo(size_t capacity) : capacity_(capacity) {}
        std::span<const RaycastHit> Hits() const { return {hits_.data(), hits_.size()}; }
        // The next call casts again.
        void Forget() { valid_ = false; }

    private:
        friend class PhysicsWorld;
        size_t capacity_;
        std::vector<RaycastHit> hits_;
        bool valid_ = false;
        const PhysicsWorld* world_ = nullptr;
        Vec2 origin_;
        Vec2 direction_;
        float distance_ = 0.0f;
        uint32_t mask_ = 0;
        bool includeTriggers_ = true;
        const void* stopKey_ = nullptr;
        float region_[4] = {};  // lower x, lower y, upper x, upper y
        uint64_t seen_ = 0;     // the change journal's length when last checked
    };
    // RayCast for callers that read the hits only up to the first collider
    // that `stop` accepts: the walk is cut short a little behind the nearest
    // such hit found so far. Every hit up to and including the nearest
    // stopping one is written exactly as RayCast writes it; hits behind it
    // may be missing.
    size_t RayCastToStop(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit> out,
                         const RayStop& stop, bool includeTriggers = true);
    // RayCastToStop answered from `memo` when nothing the ray meets changed
    // since the memo's last call (see RayMemo); the hits stay in the memo.
    std::span<const RaycastHit> RayCastToStop(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                              RayMemo& memo, const RayStop& stop, bool includeTriggers = true);
    // Colliders overlapping a point, a box (size, turned by `angle` degrees)
    // or a circle, in order of creation serial; returns how many were written.
    // Touching counts as overlapping.
    size_t OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider*> out, bool includeTriggers = true);
    size_t OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask, std::span<Collider*> out,
                      bool includeTriggers = true);
    size_t OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider*> out,
                         bool includeTriggers = true);

    // Applies queued collider changes now; Step and every query do this first.
    void SyncColliders();

    // The underlying Box2D world, for diagnostics and benchmarks. Do not create
    // or destroy bodies or fixtures through it.
    b2World& Native() { return *world_; }
    // Touching pairs currently tracked (for diagnostics and tests).
    size_t ContactPairCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class LayerContactFilter;

    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void RegisterBody(RigidBody& b);
    void UnregisterBody(RigidBody& b);
    // A collider or body took a new serial while inactive (a pool handed its
    // object out again): it is listed under the new one, and its previous one
    // still finds it until the end of the next step, so that exits of pairs
    // it ended before are still delivered.
    void RenumberCollider(Collider& c, uint64_t previous);
    void RenumberBody(RigidBody& b, uint64_t previous);
    void QueueSync(Collider& c);
    Collider* FindCollider(uint64_t serial) const;
    RigidBody* FindBody(uint64_t serial) const;
    b2Body* StaticBody() const { return staticBody_; }
    float StepDeltaTime() const { return stepDeltaTime_; }

    void FindKinematicContacts();

    // The change journal: a box and the layers of every collider change that
    // can alter a query's answer (a fixture created, destroyed, moved or put
    // on another layer), kept for two steps. Memos compare their reach with
    // the entries made since they last looked.
    struct Change {
        float lx, ly, ux, uy;
        uint32_t layers;
        bool dynamic;    // a fixture of a dynamic body (the kinematic pass never pairs those)
        uint64_t mover;  // for a body's motion (by the step or a teleport), its component's serial; else 0
    };
    uint64_t ChangeCount() const { return changeBase_ + changes_.size(); }
    void NoteChange(float lx, float ly, float ux, float uy, uint32_t layers, bool dynamic, uint64_t mover = 0);
    // The fixture where it is now, on its collider's layer (or `layers`);
    // `mover` as in Change.
    void NoteFixture(const b2Fixture* fixture, uint32_t layers = 0, uint64_t mover = 0);
    void NoteBodyFixtures(const b2Body* body, uint64_t mover = 0);
    // Teleports a body, noting its fixtures before and after as the motion of
    // the body component `mover`.
    void MoveBody(b2Body* body, const b2Vec2& position, float radians, uint64_t mover);
    // Whether an entry made since `seen` overlaps the box and has a layer in
    // `mask` (without `dynamicToo`, entries of dynamic bodies do not count;
    // the motion of the body component `ignoredMover`, if not 0, does not count).
    bool ChangedSince(uint64_t seen, const float box[4], uint32_t mask, bool dynamicToo = true,
                      uint64_t ignoredMover = 0) const;
    // Drops the entries older than the previous step's start.
    void TrimChanges();
    void Dispatch(const ContactEvent& e);
    void DeliverSide(const ContactEvent& e, Collider* self, Collider* other, Vec2 normal, Vec2 relativeVelocity);
    // Fills hitScratch_ with every hit of the ray (with `stop`, at least
    // those up to the nearest stopping one), sorted.
    // Returns the fraction of the ray the walk reached (1 unless cut at a stop).
    float CollectRay(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool includeTriggers,
                     const RayStop* stop = nullptr);
    // Fills overlapScratch_ with the colliders containing `point`, by serial.
    void CollectPoint(Vec2 point, uint32_t mask, bool includeTriggers);
    size_t CopyOverlaps(std::span<Collider*> out) const;

    LayerMatrix layers_;
    LayerMatrix reports_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<LayerContactFilter> filter_;
    std::unique_ptr<b2World> world_;
    b2Body* staticBody_ = nullptr;
    std::map<uint64_t, Collider*> colliders_;  // every collider of this world, by serial
    // The same colliders for look-ups by serial only (never walked: its order is not the serials').
    std::unordered_map<uint64_t, Collider*> colliderIndex_;
    std::map<uint64_t, RigidBody*> bodies_;    // every body component of this world, by serial
    // Previous serials of renumbered colliders and bodies, each with the step
    // count when it was retired (see RenumberCollider).
    struct Retired {
        uint64_t serial;
        uint64_t step;
    };
    std::vector<Retired> retiredColliders_;
    std::unordered_map<uint64_t, RigidBody*> retiredBodyIndex_;
    std::vector<Retired> retiredBodies_;
    // Forgets the previous serials retired before the step now ending.
    void ForgetRetiredSerials();
    std::vector<uint64_t> syncQueue_;
    std::vector<uint64_t> syncScratch_;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    float stepDeltaTime_ = 0.02f;
    uint64_t stepCount_ = 0;
    uint64_t queryCount_ = 0;
    uint64_t rememberedCount_ = 0;
    std::vector<Change> changes_;
    uint64_t changeBase_ = 0;  // the count of entries dropped
    uint64_t changeMark_ = 0;  // the journal's length when the last step began
    bool stepping_ = false;
    // Counts of colliders and bodies that have left the world: delivery looks
    // pointers up again only when one of these moved.
    uint64_t colliderDepartures_ = 0;
    uint64_t bodyDepartures_ = 0;

    // What the kinematic pass found for one fixture of a kinematic body,
    // kept while nothing it could pair with changed where it reaches.
    struct KinematicFound {
        const b2Fixture* other;
        uint64_t low;  // the pair's key (see ContactKey)
        uint64_t high;
        bool trigger;
        bool selfIsLow;
        Vec2 point;
        Vec2 normal;
        int pointCount;
    };
    struct BodyPose {
        float x = 0.0f, y = 0.0f, s = 0.0f, c = 1.0f;
    };
    // A collider the fixture could pair with, found around it: one proxy of
    // a fixture not on a dynamic body, of a wanted layer.
    struct KinematicNeighbour {
        const struct b2FixtureProxy* proxy;
    };
    struct KinematicProbe {
        const b2Fixture* fixture = nullptr;
        uint32_t wanted = 0;
        uint64_t seen = 0;
        float box[4] = {};
        BodyPose pose;  // the body's transform when `found` was made
        std::vector<KinematicFound> found;
        // The neighbourhood: every such proxy whose box met `reach` when it
        // was gathered (at `reachSeen`), kept while the fixture stays well
        // inside it and nothing else changed there.
        bool reachValid = false;
        uint64_t reachSeen = 0;
        float reach[4] = {};
        std::vector<KinematicNeighbour> near;
    };
    std::map<uint64_t, KinematicProbe> kinematicProbes_;  // by collider serial
    // Fills the probe's neighbourhood around the fixture's box `at`.
    void GatherNeighbours(KinematicProbe& probe, const b2Fixture* f, uint64_t serial, const b2Body* body,
                          uint32_t wanted, const float at[4]);
    std::vector<const struct b2FixtureProxy*> proxyScratch_;

    // Scratch space reused between steps and queries.
    std::vector<uint64_t> bodyScratch_;
    std::vector<RigidBody*> stepBodies_;
    std::vector<ContactEvent> events_;
    std::vector<RaycastHit> hitScratch_;
    std::vector<Collider*> overlapScratch_;
    std::vector<b2Fixture*> fixtureScratch_;
    std::vector<b2Transform> transformScratch_;
    std::vector<b2AABB> boxScratch_;
};

}  // namespace qv
