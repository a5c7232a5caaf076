/*
 * Moves the ball at each fixed update and decides when it dies. OnFixedUpdate is the hub: it turns
 * the held direction into speed, lets listeners and the wall slider adjust the result, tests for
 * being wedged, snaps a held ball to its holder and checks the map bounds. Jump, Hold, Fly and the
 * abilities change playerState_, velocity and gravity, and the next update carries on from there.
 * Despite its name, acceleration_ is the horizontal speed being steered; SetVelocity sets it
 * together with the body's speed so that the next update does not undo a new one.
 */
#include "ball/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ball/ability.h"
#include "ball/iholdable.h"
#include "ball/iportal_exit.h"
#include "ball/player_controller.h"
#include "ball/player_shadow.h"
#include "ball/player_spin.h"
#include "ball/player_sprite.h"
#include "ball/return_object.h"
#include "core/base_block.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/layer_mask.h"
#include "core/objects.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"

namespace qv {

namespace {

// Values from -epsilon to epsilon, ends included, give 0, so a tiny leftover speed counts as
// standing still.
int32_t Sign(float v, float epsilon = 0.0f) {
    if (v > epsilon) return 1;
    if (v < -epsilon) return -1;
    return 0;
}

PhysicsWorld* WorldOf(const SceneObject& object) {
    Scene* scene = object.GetScene();
    return scene != nullptr ? scene->Physics() : nullptr;
}


// The collider may sit on a child of the tile, hence the search through parents. Null is accepted
// so that a ray that hit nothing can be passed straight in.
BaseTile* TileOf(const Collider* collider) {
    return collider != nullptr ? collider->Object().GetComponentInParent<BaseTile>() : nullptr;
}

}  // namespace

Player::Player() : playerState_(*this) {}

// A clone (an instance of the ball's template) keeps the template's set-up
// only: its state, listeners and cached parts are its own.
Player::Player(const Player& other) : Cloneable<Player, BaseTile>(other), IBall(other), playerState_(*this) {}

Player::~Player() = default;

void Player::OnCreated() {
    BaseTile::OnCreated();
    circleCollider_ = Object().GetComponent<CircleCollider>();
    controller_ = Object().GetComponent<PlayerController>();
    if (controller_ != nullptr) controller_->SetPlayer(this);
    spriteObject_ = Object().FindChild("Sprite");
    sprite_ = spriteObject_ != nullptr ? spriteObject_->GetComponent<PlayerSprite>() : nullptr;
    if (sprite_ != nullptr) sprite_->Bind(*this);
    // LateOnUpdate is raised after UpdateSpeed, so the slider sees this step's steered speed and
    // can still change it.
    wallSliderListener_ = LateOnUpdate.Add([this](float) { wallSlider_.Update(*this); });
}

void Player::ReadTemplate(const nlohmann::json& tile) {
    if (auto it = tile.find("Controller"); it != tile.end()) {
        if (!it->is_boolean()) throw std::invalid_argument("Controller must be true or false");
        // The template may already carry a controller, and this test keeps a second one from being
        // added. A value of false adds none, but does not remove one either.
        if (it->get<bool>() && Object().GetComponent<PlayerController>() == nullptr) {
            Object().AddComponent<PlayerController>();
        }
    }
    // The ball's look lives on its "Sprite" child.
    if (SceneObject* child = Object().FindChild("Sprite"); child != nullptr && child->GetComponent<PlayerSprite>() == nullptr) {
        child->AddComponent<PlayerSprite>();
    }
}

float Player::Radius() const { return circleCollider_ != nullptr ? circleCollider_->Radius() : 0.2f; }

float Player::Size() const { return Radius() * 2.0f; }

// Judges the body's actual speed, not acceleration_, which can differ once physics has changed the
// body.
bool Player::CanKeepAcceleration() const { return std::fabs(Velocity().x) >= MAX_ACCELERATION; }

// --- lifecycle ---

void Player::OnReset() {
    BaseTile::OnReset();
    playerState_.IsDead = false;
    SetGravityScale(0.0f);  // hangs still until play starts
    movingDirection_ = 0;
    lastMovingDirection_ = 0;
    suspectStuckFrameCount_ = 0;
    ignoreCollisionForWallslideBug_ = false;
    acceleration_ = 0.0f;
    // Die switches the collider and the sprite object off, so a ball that plays again needs both
    // back on.
    if (collider_ != nullptr) collider_->SetEnabled(true);
    if (spriteObject_ != nullptr) spriteObject_->SetActive(true);
    if (sprite_ != nullptr) sprite_->ResetSprite();
    playerState_.Clear();
    BaseObject::SetVelocity(Vec2{});
    // A half still held becomes a fresh press here, so the player need not let go and press again
    // after a reset.
    if (controller_ != nullptr) controller_->Clear();
}

void Player::OnStart() {
    playerState_.Clear();
    SetGravityScale(1.0f);
    RaiseChangeState();
}

// The order matters. The holder's position is applied after the speed changes, so a held ball ends
// the update on its holder. stuckList_ is emptied only after UpdateStuck has read it, so a shooter
// noted by Fly since the last update still counts. The bounds are tested last, on the final
// position.
void Player::OnFixedUpdate(float deltaTime) {
    PreOnUpdate.Raise(deltaTime);
    UpdateSpeed(deltaTime);
    LateOnUpdate.Raise(deltaTime);
    UpdateStuck();
    if (IHoldable* holder = playerState_.Holder) SetPosition(holder->Position());
    stuckList_.clear();
    if (IsOutOfMap()) Die();
}

void Player::UpdateSpeed(float deltaTime) {
    if (playerState_.IsHolding()) SetVelocity(Vec2{});
    if (!playerState_.IsNormal()) return;
    const int32_t d = Sign(acceleration_, 0.00001f);
    const float brake = deltaTime * BREAK * CONTROLLER_TICK_BRK;
    const int32_t keep = playerState_.KeepAccelerationDirection;
    const int32_t m = movingDirection_;
    // Normal control applies when no speed is being kept or when the player holds against the kept
    // direction. In the second case the clamp below cuts a kept speed of 10 to 4 in a single step.
    if (keep == 0 || (m != 0 && m != keep)) {
        if (m != 0) {
            float step = deltaTime * ACCELERATION * CONTROLLER_TICK_ACC * static_cast<float>(m);
            // A start from rest gets four ticks at once.
            if (acceleration_ == 0.0f) step *= 4.0f;
            acceleration_ = std::clamp(acceleration_ + step, -MAX_ACCELERATION, MAX_ACCELERATION);
        } else {
            // The lower limit of 0 ends the braking at rest. Without it a speed of 0.1 would
            // become -0.044 and the ball would swing back and forth.
            acceleration_ = std::max(std::fabs(acceleration_) - brake, 0.0f) * static_cast<float>(d);
        }
    } else {
        // A kept speed decays at the braking rate; below the cap normal control resumes.
        acceleration_ = std::max(std::fabs(acceleration_) - brake, 0.0f) * static_cast<float>(d);
        if (std::fabs(acceleration_) < MAX_ACCELERATION) playerState_.KeepAccelerationDirection = 0;
    }
    SetVelocityX(acceleration_);
}

// --- death, stuck and out of the map ---

void Player::Die() {
    // Several checks can call this in one update, for example UpdateStuck and the bounds test;
    // only the first call has an effect.
    if (playerState_.IsDead) return;
    // Once the level is complete the ball can no longer die.
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx()); sim != nullptr && sim->IsComplete()) return;
    if (spriteObject_ != nullptr) spriteObject_->SetActive(false);
    if (collider_ != nullptr) collider_->SetEnabled(false);
    playerState_.IsDead = true;
    Effect::Die(Ctx(), Position());
}

// The ball may go a little past the edges before it counts as lost, and the limits themselves are
// already outside. On a 20 by 10 map lower than MaxHeight they are x = -2 and 21, y = -1 and 13; a
// map of full MaxHeight gets one unit less above it. Without a map nothing is out.
bool Player::IsOutOfMap() const {
    GameMap* map = GameMap::Instance(Ctx());
    if (map == nullptr) return false;
    const Vec2i size = map->Size();
    const Vec2 p = Position();
    const float width = static_cast<float>(size.x);
    const float height = static_cast<float>(size.y);
    const float top = height + 2.0f + (size.y < GameMap::MaxHeight ? 1.0f : 0.0f);
    return p.y <= -1.0f || p.y >= top || p.x <= -2.0f || p.x >= width + 1.0f;
}

// With a radius of 0.2 the tested point lies 0.215 from the centre. `dir` must have length 1 for
// that to hold. The result is null when nothing is there or the ball is in no scene.
Collider* Player::RayCastForStuck(Vec2 dir) const {
    PhysicsWorld* world = WorldOf(Object());
    if (world == nullptr) return nullptr;
    // A ray of length 0 is a point test at the rim. Solid shapes stop each
    // other at the physics engine's polygon skin (up to 0.01 apart), so a
    // block resting on the ball is found only a little beyond the rim.
    constexpr float kSkin = 0.015f;
    const auto hit = world->RayCastFirst(Position() + dir * (Radius() + kSkin), dir, 0.0f, LayerMask::ForStuck());
    return hit ? hit->HitCollider : nullptr;
}

// Wedged means hit on two opposite sides at once; a ball merely resting on a floor or touching one
// wall is not. Besides answering, this can call OnStuckPlayer on a block and add to stuckList_, so
// it is not a plain query.
bool Player::IsStuck(BaseBlock& block) {
    if (block.Kind() == TileKind::Shooter && !block.IsDestructible()) stuckList_.push_back(&block);
    Collider* up = RayCastForStuck(Vec2::Up());
    Collider* down = RayCastForStuck(Vec2::Down());
    Collider* right = RayCastForStuck(Vec2::Right());
    Collider* left = RayCastForStuck(Vec2::Left());
    const bool vertical = up != nullptr && down != nullptr;
    const bool horizontal = right != nullptr && left != nullptr;
    if (!vertical && !horizontal) return false;
    // One block is judged for the whole squeeze: the first hit in the order up, down, right, left.
    Collider* first = up != nullptr ? up : down != nullptr ? down : right != nullptr ? right : left;
    auto* p = first->Object().GetComponentInParent<BaseBlock>();
    // A block already in stuckList_ gets no OnStuckPlayer call and goes straight to the layer test
    // below. That is how a shooter that has just launched the ball can count as crushing it
    // instead of bouncing it again.
    if (p != nullptr && std::find(stuckList_.begin(), stuckList_.end(), p) == stuckList_.end()) {
        if (vertical && horizontal && (p->Kind() == TileKind::Shooter || p->IsDestructible())) {
            p->OnStuckPlayer(*this);
            return false;
        }
        const TileKind kind = p->Kind();
        if (kind == TileKind::ShooterWays || kind == TileKind::Blink || (kind == TileKind::Move && p->IsTeleporting())) {
            p->OnStuckPlayer(*this);
            return false;
        }
    }
    if (p == nullptr) return false;
    const int layer = p->Object().Layer();
    // A squeeze by a block on another layer is not held against the ball.
    return LayerMask::IsNormal(p) || layer == LayerMask::Elevator || layer == LayerMask::Portal;
}

void Player::UpdateStuck() {
    if (body_ == nullptr || body_->Type() != BodyType::Dynamic) return;
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    // Only the grid cell the ball is in is looked up. An empty cell, or no running simulator,
    // gives null and so resets the count.
    auto* block = sim != nullptr ? dynamic_cast<BaseBlock*>(sim->Get(TilePosition())) : nullptr;
    if (block != nullptr && !playerState_.IsHolding() && IsStuck(*block)) {
        // Death needs four stuck updates in a row, so a brief squeeze by a passing block is
        // survived; one free update starts the count again.
        if (++suspectStuckFrameCount_ >= 4) Die();
    } else {
        suspectStuckFrameCount_ = 0;
    }
}

// --- velocity and normal state ---

void Player::SetVelocity(Vec2 velocity) {
    acceleration_ = velocity.x;
    BaseObject::SetVelocity(velocity);
    const float ax = std::fabs(velocity.x);
    // In effect a test for zero: stopping keeps the last direction, while even a speed of 0.001
    // sets it anew.
    if (!(ax < std::max(0.000001f * ax, 8.0f * std::numeric_limits<float>::denorm_min()))) {
        lastMovingDirection_ = velocity.x > 0.0f ? 1 : -1;
    }
}

void Player::SetVelocityX(float x) { SetVelocity(Vec2{x, Velocity().y}); }

// The body's present x speed is passed along and so becomes acceleration_ too; a speed lost in a
// collision is not brought back by the next update.
void Player::SetVelocityY(float y) { SetVelocity(Vec2{Velocity().x, y}); }

// Ends a dash, a flight and a control lock, but does nothing for a held ball. A kept direction of
// 1 is dropped when the player holds -1, and survives when nothing is held. Without one,
// acceleration_ is capped at 4 here, though the body gets that speed only with the next velocity
// change. The lock is removed in playerState_ directly, so OnChangeState is not raised.
void Player::SetNormalState(int32_t keepAccelerationDirection) {
    if (playerState_.IsHolding()) return;
    int32_t keep = keepAccelerationDirection;
    if (keep != 0 && movingDirection_ != 0 && keep != movingDirection_) keep = 0;
    playerState_.KeepAccelerationDirection = keep;
    if (keep == 0) acceleration_ = std::clamp(acceleration_, -MAX_ACCELERATION, MAX_ACCELERATION);
    SetGravityScale(1.0f);
    playerState_.DashDirection = 0;
    playerState_.FlyingDirection = Vec2{};
    playerState_.RemoveAbility(Ability::ControlLock);
}

// After a speed of 10 the ball keeps its direction and loses 0.144 per 0.02 s step, so it takes 42
// steps to fall below 4.
void Player::SetNormalStateWithKeepAcceleration() { SetNormalState(Sign(acceleration_)); }

// --- commands ---

void Player::MoveStart(Vec2i dir) {
    if (playerState_.DashDirection != 0 && playerState_.DashDirection != dir.x) playerState_.DashDirection = 0;
    const Vec2 flying = playerState_.FlyingDirection;
    // A press during a flight straight up limits the climb to 6.12, so the ball does not shoot on
    // at full flying speed once gravity returns.
    if (flying == Vec2::Up()) {
        const Vec2 v = Velocity();
        if (v.y > 6.12f) BaseObject::SetVelocity(Vec2{v.x, 6.12f});
    }
    if (playerState_.IsFlying()) {
        SetGravityScale(1.0f);
        playerState_.FlyingDirection = Vec2{};
        // Half of the flight speed is carried over: 10 becomes 5, which UpdateSpeed then caps or
        // brakes.
        acceleration_ = Velocity().x * 0.5f;
    }
    if (HasAbility(Ability::WallSlide)) WallSlideJump(dir).Forget();
}

void Player::MoveTo(Vec2i dir) {
    // Only the wish is recorded; UpdateSpeed turns it into speed.
    movingDirection_ = dir.x;
    lastMovingDirection_ = dir.x;
    if (dir.x != playerState_.KeepAccelerationDirection) playerState_.KeepAccelerationDirection = 0;
}

void Player::Jump(float value) {
    // Must come before acceleration_ is used, because it caps it: a ball bouncing out of a dash at
    // 10 leaves with an x speed of 4.
    SetNormalState();
    SetVelocity(Vec2{acceleration_, value * JUMP});
    // A falling block right above crushes the ball.
    if (BaseTile* above = TileOf(RayCastForStuck(Vec2::Up())); above != nullptr && above->Kind() == TileKind::Drop) {
        Die();
    }
}

// SetNormalState has to run first: it skips a held ball, and it turns gravity on, which the later
// line switches off again.
void Player::Hold(Vec2 position, IHoldable* holder) {
    SetNormalState();
    playerState_.Holder = holder;
    SetPosition(position);
    SetGravityScale(0.0f);
    SetVelocity(Vec2{});
}

void Player::Fly(Vec2 direction, float value, BaseTile* shooter) {
    if (playerState_.IsHolding()) return;
    playerState_.FlyingDirection = direction;
    SetVelocity(direction * (FLYING * value));
    SetGravityScale(0.0f);
    Effect::Ability(Ctx());
    // Unlike UpdateStuck, this kills at once, without waiting for four updates. A null shooter, or
    // one that is not a block, skips the test.
    if (auto* block = dynamic_cast<BaseBlock*>(shooter); block != nullptr && IsStuck(*block)) Die();
}

void Player::SetWalling(Vec2 velocity) {
    SetNormalState();
    SetVelocityX(velocity.x);
    // Only the sign is kept. WallSlideJump uses it to push the ball the opposite way.
    playerState_.WallingDirection = Vec2{static_cast<float>(Sign(velocity.x)), 0.0f};
}

// Sliding with direction 1 gives x = 1 * 4 * -1.3 = -5.2, away from the wall and above the normal
// cap, with 8.5 upwards. IgnoreCollision() answers true until the next fixed update.
Task<> Player::WallSlideJump(Vec2i dir) {
    ignoreCollisionForWallslideBug_ = true;
    const float x = playerState_.WallingDirection.x * MAX_ACCELERATION * -1.3f;
    SetVelocity(Vec2{x, JUMP});
    acceleration_ = x;
    // Pressing towards the wall jumps without a dash direction; pressing away sets one.
    if (static_cast<int32_t>(playerState_.WallingDirection.x) != dir.x) playerState_.DashDirection = dir.x;
    Effect::Wallslide(Ctx());
    co_await TimeTask::WaitForFixedUpdate(Token());
    ignoreCollisionForWallslideBug_ = false;
}

// The ray starts at the centre and reaches 0.02 beyond the rim. Thrown upwards with radius 0.2 and
// a hit at 0.15, the ball moves down by 0.05 and loses its vertical speed. For a sideways throw
// only the x speed is stopped and the position stays.
void Player::TryFixWallThrow(Vec2 dir) {
    PhysicsWorld* world = WorldOf(Object());
    if (world == nullptr) return;
    const float radius = Radius();
    const auto hit = world->RayCastFirst(Position(), dir, radius + 0.02f, LayerMask::ForWallSlide());
    if (!hit) return;
    if (dir.x == 0.0f && dir.y != 0.0f) {
        SetY(Y() - (radius - hit->Distance) * dir.y);
        SetVelocityY(0.0f);
    } else {
        SetVelocityX(0.0f);
    }
}

void Player::SetIsTrigger(bool trigger) {
    if (collider_ != nullptr) collider_->SetEnabled(!trigger);
}

void Player::OnPortal(BaseObject& portal) {
    if (!playerState_.IsFlying()) return;
    auto* exit = dynamic_cast<IPortalExit*>(&portal);
    BaseObject* wayOut = exit != nullptr ? exit->WayOut() : nullptr;
    // Only the recorded direction changes here, not the velocity. An unpaired portal leaves the
    // old direction in place.
    if (wayOut != nullptr) playerState_.FlyingDirection = wayOut->Direction().ToFloat();
}

// --- abilities ---

void Player::AddAbility(int32_t ability) {
    // Adding an ability already held raises no event, so listeners hear only of real changes.
    if (playerState_.HasAbility(ability)) return;
    playerState_.AddAbility(ability);
    RaiseChangeState();
}

void Player::RemoveAbility(int32_t ability) {
    if (!playerState_.HasAbility(ability)) return;
    playerState_.RemoveAbility(ability);
    RaiseChangeState();
}

bool Player::HasAbility(int32_t ability) const { return playerState_.HasAbility(ability); }

void Player::DoAbility(int32_t direction) {
    // The jump itself happens in MoveStart, and unlike the abilities below, wall sliding is not
    // removed by using it.
    if (HasAbility(Ability::WallSlide)) {
        MoveStart(Vec2i{direction, 0});
    } else if (HasAbility(Ability::Spin)) {
        DoSpin(direction);
    } else if (HasAbility(Ability::Dash)) {
        DoDash(direction);
    } else if (HasAbility(Ability::DoubleJump)) {
        DoDoubleJump();
    } else if (HasAbility(Ability::Teleport)) {
        DoTeleport(direction);
    } else if (HasAbility(Ability::Fly)) {
        DoFly(direction);
    } else if (HasAbility(Ability::Return)) {
        DoReturn();
    } else if (HasAbility(Ability::Shadow)) {
        DoShadow();
    }
}

void Player::DoDash(int32_t direction) {
    RemoveAbility(Ability::Dash);
    Effect::Ability(Ctx());
    SetNormalState();
    // Has to follow SetNormalState, which resets the dash direction to 0.
    playerState_.DashDirection = direction;
    SetVelocityX(MAX_ACCELERATION * static_cast<float>(direction));
    // The lift is 8.5 / 3, about 2.83, a third of a normal bounce.
    SetVelocity(Vec2{DASH * static_cast<float>(direction), JUMP / CONTROLLER_TICK_BOOST});
}

void Player::DoDoubleJump() {
    RemoveAbility(Ability::DoubleJump);
    Effect::Ability(Ctx());
    SetNormalState();
    SetVelocity(Vec2{std::clamp(acceleration_, -MAX_ACCELERATION, MAX_ACCELERATION), JUMP * 1.2f});
}

void Player::DoTeleport(int32_t direction) {
    RemoveAbility(Ability::Teleport);
    Effect::Ability(Ctx());
    SetNormalState();
    const Vec2 start = Position();
    const Vec2 way{static_cast<float>(direction), 0.0f};
    const Vec2 target = start + way * 2.0f;
    std::optional<RaycastHit> a;
    Collider* b = nullptr;
    if (PhysicsWorld* world = WorldOf(Object())) {
        a = world->RayCastFirst(start, way, 2.0f, LayerMask::ForTeleport());
        // Only the landing point decides whether the way is free, so an obstacle between start and
        // target is jumped over.
        if (auto hit = world->RayCastFirst(target, way, 0.0f, LayerMask::ForTeleport())) b = hit->HitCollider;
    }
    SetVelocityY(1.0f);
    if (b == nullptr) {
        SetPosition(target);
    } else if (BaseTile* launcher = TileOf(b); launcher != nullptr && launcher->Kind() == TileKind::ShooterWays) {
        SetPosition(launcher->Position());
    } else {
        // Up against the obstacle.
        const float distance = a ? a->Distance : 2.0f;
        // Starting at x = 3 towards the right with an obstacle 1.2 away and a radius of 0.2, the
        // ball ends at x = 4, its rim touching the obstacle.
        SetPosition(Vec2{start.x + (distance - Radius()) * static_cast<float>(direction), start.y});
    }
    const Vec2 end = Position();
    const float travelled = end.x - start.x;
    // When the ball hardly moved, the direction is passed instead, so the effect still gets a
    // usable sign and length.
    Effect::Teleport(Ctx(), (start + end) * 0.5f, std::fabs(travelled) > 0.01f ? travelled : static_cast<float>(direction));
}

void Player::DoSpin(int32_t direction) {
    RemoveAbility(Ability::Spin);
    Effect::Ability(Ctx());
    // The ability is spent even when no ring comes back; the ball is then simply not held.
    if (PlayerSpin* ring = PlayerSpin::Show(*this, direction)) playerState_.Holder = ring;
}

void Player::DoFly(int32_t direction) {
    RemoveAbility(Ability::Fly);
    Effect::Ability(Ctx());
    playerState_.FlyingDirection = Vec2{static_cast<float>(direction), 0.0f};
    SetVelocity(Vec2{FLYING * static_cast<float>(direction), 0.0f});
    // Gravity stays off until a new press in MoveStart or a call of SetNormalState ends the
    // flight.
    SetGravityScale(0.0f);
}

void Player::DoReturn() {
    RemoveAbility(Ability::Return);
    Effect::Ability(Ctx());
    SetNormalState();
    // With no return object the ball stays where it is, but the ability is used up.
    if (ReturnObject::Instance(Ctx()) != nullptr) SetPosition(ReturnObject::GetPosition(Ctx()));
    ReturnObject::Hide(Ctx());
}

void Player::DoShadow() {
    RemoveAbility(Ability::Shadow);
    Effect::Ability(Ctx());
    Jump(1.0f);
    // Checked before Obtain, so a missing template costs only the shadow; the jump has already
    // been made.
    if (Objects::Pool(Ctx(), PlayerShadow::ClassName) == nullptr) {
        Log::Errorf("Player: no template named ", PlayerShadow::ClassName);
        return;
    }
    auto* shadow = dynamic_cast<PlayerShadow*>(&Objects::Obtain(Ctx(), PlayerShadow::ClassName, nullptr));
    if (shadow == nullptr) return;
    shadow->SetPositionForce(Position());
    if (GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx())) sim->RegisterUpdateHandler(shadow);
}

void Player::WriteState(StateFields& fields) const {
    fields.Bool("dead", playerState_.IsDead);
    fields.Int("abilities", playerState_.Abilities);
    fields.Int("dash", playerState_.DashDirection);
    fields.Point("flying", playerState_.FlyingDirection);
    fields.Bool("held", playerState_.IsHolding());
    fields.Int("moving", movingDirection_);
    fields.Float("acceleration", acceleration_);
}

}  // namespace qv
