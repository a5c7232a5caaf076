#include "ball/player_wall_slider.h"

#include "ball/ability.h"
#include "ball/iwall_slide_face.h"
#include "ball/player.h"
#include "core/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace qv {

void PlayerWallSlider::Update(Player& ball) {
    // The slide lasts one step at a time. The bit is the ball's own even on a
    // shadow ball, whose other abilities belong to the real ball.
    ball.Player::RemoveAbility(Ability::WallSlide);
    Scene* scene = ball.Object().GetScene();
    PhysicsWorld* world = scene != nullptr ? scene->Physics() : nullptr;
    if (world == nullptr) return;
    const int32_t dir = ball.LastMovingDirection();
    const float side = static_cast<float>(dir);
    const Vec2 origin = ball.Position() + Vec2{RaycastPosition.x * side, RaycastPosition.y};
    const auto hit = world->RayCastFirst(origin, Vec2::Down(), RayDistance, LayerMask::ForWallSlide());
    if (!hit) return;
    auto* tile = hit->HitCollider->Object().GetComponentInParent<BaseTile>();
    if (tile == nullptr || tile->Kind() != TileKind::WallSlide) return;
    // The face that looks back at the ball.
    auto* face = dynamic_cast<IWallSlideFace*>(tile);
    const Vec2i toBall{dir > 0 ? -1 : dir < 0 ? 1 : 0, 0};
    if (face == nullptr || !face->EnabledDirection(toBall)) return;
    ball.State().AddAbility(Ability::WallSlide);
    ball.SetWalling(Vec2{Force * side, 0.0f});
    if (ball.Velocity().y <= 0.0f) ball.SetVelocityY(Friction);
}

}  // namespace qv
