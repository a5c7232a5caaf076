/*
 * Throws the ball along the block's facing when it lands on top, after moving it to that side of
 * the block. Shoot does the whole throw in one call, and the stay handler then leaves a departing
 * ball alone. Start, id, facing and destructible changes all redraw through UpdateSprite, which
 * copes with either sprite being absent.
 */
#include "tiles/shooter.h"

#include <algorithm>

#include "ball/player.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/effect.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Shooter::OnCreated() {
    BaseBlock::OnCreated();
    borderSprite = SpriteSlots::Find(Object(), "borderSprite");
    arrowSprite = SpriteSlots::Find(Object(), "arrowSprite");
}

void Shooter::OnStart() {
    BaseBlock::OnStart();
    UpdateSprite();
}

void Shooter::OnSetId(int32_t id) {
    BaseBlock::OnSetId(id);
    UpdateSprite();
}

void Shooter::OnSetDirection() {
    BaseBlock::OnSetDirection();
    UpdateSprite();
}

void Shooter::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Destructible) UpdateSprite();
}

void Shooter::UpdateSprite() {
    if (borderSprite != nullptr) SpriteSlots::SetSprite(*borderSprite, IsDestructible() ? "DestructibleBlueBody" : "BlueBody");
    if (arrowSprite == nullptr) return;
    const Vec2 dir = Direction().ToFloat();
    SceneObject& arrow = arrowSprite->Object();
    if (&arrow == &Object()) return;  // an arrow drawn on the block itself is not turned
    arrow.SetLocalRotation(Effect::AngleFromUp(dir));
    // Diagonal arrows sit a little towards their corner.
    arrow.SetLocalPosition(dir.Length() > 1.05f ? dir * 0.05f : Vec2{});
}

int Shooter::CollisionPriority() const {
    const Vec2i dir = Direction();
    return dir.y == 0 && dir.x != 0 ? 0 : 1;
}

void Shooter::OnCollisionEnterPlayerTop(IBall& ball, Vec2 /*normal*/) { Shoot(ball); }

void Shooter::OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    const Vec2 thrown = Direction().ToFloat();
    const Player& player = ball.AsPlayer();
    // Skips the block default once the ball flies along the facing and is over half a cell out;
    // contact may still be reported then.
    if (player.State().FlyingDirection == thrown && Vec2::Dot(player.Position() - Position(), thrown) > 0.5f) return;
    BaseBlock::OnCollisionStayPlayer(ball, direction, normal);
}

void Shooter::Shoot(IBall& ball) {
    const bool destructible = IsDestructible();
    if (destructible) Object().SetActive(false);
    Player& player = ball.AsPlayer();
    player.SetNormalState();
    const Vec2i dir = Direction();
    const Vec2 p = Position();
    // Straight up keeps the ball's own x, limited to 0.25 either side of the centre: landing 0.4
    // right leaves it at 0.25.
    if (dir == Vec2i{0, 1}) {
        player.SetPosition({std::clamp(player.X(), p.x - 0.25f, p.x + 0.25f), p.y + 1.0f});
    } else {
        // Half the ball plus half the block plus a 0.01 gap: a ball of size 0.5 thrown right
        // starts 0.76 from the centre.
        player.SetPosition(p + dir.ToFloat() * (player.Size() * 0.5f + 0.5f + 0.01f));
    }
    const bool diagonal = dir.x != 0 && dir.y != 0;
    // The factors multiply, so a destructible diagonal throw gets both.
    const float factor = (destructible ? DestructibleFactor : 1.0f) * (diagonal ? DiagonalFactor : 1.0f);
    player.Fly(dir.ToFloat(), factor, this);
    Effect::Shoot(Ctx(), *this);
}

}  // namespace qv
