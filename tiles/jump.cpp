/*
 * Replaces the block's top bounce with a stronger launch and keeps the border sprite in step with
 * whether the block can break.
 */
#include "tiles/jump.h"

#include "core/iball.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Jump::OnCreated() {
    BaseBlock::OnCreated();
    borderSprite = SpriteSlots::Find(Object(), "borderSprite");
}

void Jump::OnStart() {
    BaseBlock::OnStart();
    UpdateBorder();
}

void Jump::OnSetId(int32_t id) {
    // The border is chosen again after the base has taken the new id, and likewise after a change
    // of the Destructible property.
    BaseBlock::OnSetId(id);
    UpdateBorder();
}

void Jump::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Destructible) UpdateBorder();
}

void Jump::UpdateBorder() {
    if (borderSprite != nullptr) SpriteSlots::SetSprite(*borderSprite, IsDestructible() ? "DestructibleBlueBody" : "BlueBody");
}

void Jump::OnCollisionEnterPlayerTop(IBall& ball, Vec2 /*normal*/) {
    Effect::Shoot(Ctx(), *this);
    // Read once, so the launch factor and the breaking follow the same answer.
    const bool destructible = IsDestructible();
    ball.Jump(destructible ? DestructibleFactor : Factor);
    if (destructible) Destroy();
}

}  // namespace qv
