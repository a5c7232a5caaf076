/*
 * Catches a ball on contact, turns an aim while holding it, and fires it on request. OnReset sets
 * the starting aim, a collision hides the ball and starts the Aim task, and Aim calls Next once
 * per period. CanAction tests the face currently aimed through, and DoAction stops the task and
 * launches the ball. They all share the block's direction, which a shot leaves unchanged, so the
 * next catch resumes one step past the last aim.
 */
#include "tiles/shooter_ways.h"

#include "ball/ability.h"
#include "ball/player.h"
#include "ball/player_shadow.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/play_context.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/audio.h"
#include "fx/effect.h"
#include "tiles/shooter.h"
#include "tiles/sprite_slots.h"
#include "tiles/tile_physics.h"

namespace qv {

void ShooterWays::OnCreated() {
    BaseBlock::OnCreated();
    SetCollisionPriority(2);
    eightWaysSprite = SpriteSlots::Find(Object(), "eightWaysSprite");
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

void ShooterWays::OnSetId(int32_t id) {
    BaseBlock::OnSetId(id);
    ways = id == FourWaysID ? 4 : 8;
    if (eightWaysSprite != nullptr) eightWaysSprite->Object().SetActive(ways == 8);
}

void ShooterWays::OnReset() {
    BaseBlock::OnReset();
    ShowArrow(false);
    // One step before up, so that the first step of the aim shows up.
    const float step = 360.0f / static_cast<float>(ways);
    SetLocalDirection(VectorExtensions::RoundToInt(VectorExtensions::Rotate(Vec2i{0, 1}, step)));
}

// An arrow drawn on the launcher's own object is hidden by alpha, because deactivating that object
// would switch off the launcher itself.
void ShooterWays::ShowArrow(bool shown) {
    if (arrowSprite == nullptr) return;
    if (&arrowSprite->Object() != &Object()) {
        arrowSprite->Object().SetActive(shown);
    } else {
        SpriteSlots::SetAlpha(*arrowSprite, shown ? 1.0f : 0.0f);
    }
}

bool ShooterWays::ArrowShown() const {
    if (arrowSprite == nullptr) return false;
    if (&arrowSprite->Object() != &Object()) return arrowSprite->Object().ActiveSelf();
    return SpriteSlots::GetColor(*arrowSprite).a > 0.0f;
}

void ShooterWays::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    Player& player = ball.AsPlayer();
    // The ball this launcher has just fired leaves from beside the face it
    // aims through and may touch it once more (far from the origin the gap
    // rounds to a touch): it is not caught again, nor its flight stopped.
    const Vec2 aim = Direction().ToFloat();
    if (player.State().FlyingDirection == aim && Vec2::Dot(player.Position() - Position(), aim) > 0.5f) return;
    BaseBlock::OnCollisionEnterPlayer(ball, direction, normal);
    // A shadow is killed instead of held.
    if (dynamic_cast<PlayerShadow*>(&player) != nullptr) {
        player.Die();
        return;
    }
    if (player.IsHolding() || player.IsDead()) return;
    // The trigger state and Hide last as long as the hold; DoAction must undo both.
    player.SetIsTrigger(true);
    player.Hold(Position(), this);
    player.AddAbility(Ability::Hide);
    // Stopping the earlier task first keeps two loops from stepping the same aim.
    StopTask();
    Aim(Token()).Forget();
}

Task<> ShooterWays::Aim(CancellationToken token) {
    const float period = ways == 4 ? Duration : EightWaysDuration;
    float r = 0.0f;
    while (true) {
        Next();
        // The wait's result carries into the next period. The loop has no exit of its own and
        // relies on the token to end it.
        r = co_await TimeTask::Wait(r + period, token);
    }
}

void ShooterWays::Next() {
    const float step = 360.0f / static_cast<float>(ways);
    // Rounding returns the aim to whole grid steps: with eight ways, (-1, 1) turned by -45 degrees
    // is about (0, 1.41), which becomes (0, 1).
    SetLocalDirection(VectorExtensions::RoundToInt(VectorExtensions::Rotate(LocalDirection(), -step)));
    if (arrowSprite != nullptr && &arrowSprite->Object() != &Object()) {
        arrowSprite->Object().SetLocalRotation(Effect::AngleFromUp(Direction().ToFloat()));
    }
    ShowArrow(true);
    Audio::Beep(Ctx());
}

bool ShooterWays::CanAction(Player& /*ball*/, int32_t /*direction*/) {
    PhysicsWorld* world = TilePhysics::WorldOf(Object());
    if (world == nullptr) return true;
    // The probe sits just beyond the half-cell edge at 0.5; a diagonal aim puts it at 0.51 on both
    // axes.
    const Vec2 face = Position() + Direction().ToFloat() * 0.51f;
    const auto hit = world->RayCastFirst(face, Vec2{}, 0.01f, LayerMask::ForWall(), true);
    if (!hit || hit->HitCollider->IsTrigger()) return true;
    BaseTile* tile = TilePhysics::TileOf(*hit->HitCollider);
    // Another launcher does not block the shot; a solid collider with no tile does.
    return tile != nullptr && (tile->Kind() == TileKind::ShooterWays || tile->Kind() == TileKind::Shooter);
}

void ShooterWays::DoAction(Player& ball, int32_t /*direction*/) {
    // The aim must stop before Direction is read for the shot.
    StopTask();
    ball.SetIsTrigger(false);
    ball.AddAbility(Ability::ControlLock);
    ball.RemoveAbility(Ability::Hide);
    const Vec2 dir = Direction().ToFloat();
    // Half the ball plus half the cell plus a 0.01 gap: a ball of size 0.5 starts 0.76 away on
    // each aimed axis.
    ball.SetPosition(Position() + dir * (ball.Size() * 0.5f + 0.5f + 0.01f));
    ball.Fly(dir, 1.0f, this);
    Effect::Shoot(Ctx(), *this);
    ShowArrow(false);
}

void ShooterWays::WriteState(StateFields& fields) const {
    fields.Int("ways", ways);
    fields.Bool("arrow", ArrowShown());
}

}  // namespace qv
