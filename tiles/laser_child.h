#pragma once
// One straight segment of a laser beam. Every physics step it finds its first
// obstacle with two edge rays (kept from step to step and cast again only
// when the segment moved or a collider on their way changed); a reflector
// there (laser rotator, portal mouth, linked black hole) spawns follow-on
// segments from the reflector. Red segments kill the ball, blue ones are bars
// it bounces on.
#include <array>
#include <vector>

#include "core/base_child_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "tiles/ilaser_reflection_handler.h"

namespace qv {

class PlayContext;

class BoxCollider;
class Laser;
class SpriteRenderer;

enum class LaserColor { None = 0, Red = 1, Blue = 2 };

// The reflector a segment runs into and the ray hit that found it.
struct LaserHitData {
    ILaserReflectionHandler* handler = nullptr;
    bool valid = false;
    RaycastHit hit;
};

class LaserChild : public Cloneable<LaserChild, BaseChildObject> {
public:
    static constexpr const char* ClassName = "LaserChild";
    static constexpr float Padding = 0.01f;
    static constexpr int MaxChildrenCount = 3;
    static constexpr int HitCapacity = 20;
    static constexpr float RayLength = 45.0f;

    LaserChild() = default;
    LaserChild(const LaserChild& other);

    void OnCreated() override;
    void OnObtain() override;
    void OnRelease() override;
    void OnLateFixedUpdate(float deltaTime) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;

    // Owner, direction (world, on the grid), colour and tint.
    void Set(Laser& laser, Vec2i direction, LaserColor c);
    // The segment length; the collider spans from half a cell behind the
    // segment's position to `value` − 0.5 ahead.
    void SetSize(float value);
    // A follow-on segment starting at `position` along `direction`, owned by the laser.
    LaserChild& CreateChild(Vec2 position, Vec2i direction, Laser& laser);
    // Returns every follow-on segment to the pool and forgets the stored hit.
    void ReleaseFollowOns();
    // Places the segment at `position` on the grid direction it already has.
    void Place(Vec2 position);

    bool IsRed() const { return color == LaserColor::Red; }
    bool IsBlue() const { return color == LaserColor::Blue; }
    Vec2i BeamDirection() const { return direction_; }
    float Length() const { return size.y; }
    const std::vector<LaserChild*>& FollowOns() const { return children; }
    ILaserReflectionHandler* Reflector() const { return hitData.handler; }
    // The reflector this segment comes out of (null for a root segment).
    ILaserReflectionHandler* Source() const { return source_; }

    // Distance to the map edge from `pos` along `dir`.
    static float GetDefaultDistance(const PlayContext& ctx, Vec2 pos, Vec2i dir);
    // The length a segment from `pos` along `dir` would have (ignoring `skip`).
    static float CalcDistance(const PlayContext& ctx, Vec2 pos, Vec2i dir, const BaseObject* skip);

    SpriteRenderer* sprite = nullptr;
    LaserColor color = LaserColor::None;
    BoxCollider* boxCollider2D = nullptr;
    Laser* superOwner = nullptr;
    LaserHitData hitData;
    // The two edge rays of the last steps.
    PhysicsWorld::RayMemo leftRay{HitCapacity};
    PhysicsWorld::RayMemo rightRay{HitCapacity};
    std::vector<LaserChild*> children;
    ILaserReflectionHandler::Outputs reflectionDirs{};
    Vec2 size{0.2f, 0.0f};
    void WriteState(StateFields& fields) const override;

private:
    // The first hit of a ray that stops a beam (star switches do not), or null.
    const RaycastHit* FirstBlocking(std::span<const RaycastHit> hits) const;

    Vec2i direction_{0, 1};
    ILaserReflectionHandler* source_ = nullptr;
    BaseObject* sourceObject_ = nullptr;
    Vec2 sourceOffset_;  // position relative to the source reflector's position
};

}  // namespace qv
