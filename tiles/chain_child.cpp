/*
 * Keeps a bar's collider and sprite in line with a given start, direction and length. The owner
 * aims it with Set, puts its start in place with Place and calls SetSize as the length changes;
 * the width stays fixed.
 */
#include "tiles/chain_child.h"

#include "core/iball.h"
#include "engine/math/vector_extensions.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/ball_push.h"
#include "tiles/sprite_slots.h"

namespace qv {

void ChainChild::OnCreated() {
    BaseChildObject::OnCreated();
    sprite = SpriteSlots::Find(Object(), "sprite");
    // Null when the collider is not a box, in which case SetSize changes only the sprite.
    boxCollider2D = dynamic_cast<BoxCollider*>(collider_);
}

void ChainChild::OnObtain() {
    BaseChildObject::OnObtain();
    // The impossible size gets SetSize(0) past its equality check, so a reused link really has its
    // collider and sprite shrunk.
    size = -1.0f;
    SetSize(0.0f, false);
}

void ChainChild::Set(Chain& chain, Vec2i direction) {
    superOwner = &chain;
    direction_ = direction;
    // The bar lies along the object's −x axis: up is a quarter turn clockwise.
    const float angle = VectorExtensions::AngleZ(Vec2{0.0f, 1.0f}, direction.ToFloat()) - 90.0f;
    Object().SetRotation(angle);
    if (body_ != nullptr) body_->SetRotation(angle);
}

void ChainChild::Place(Vec2 position) { SetPositionForce(position); }

void ChainChild::SetSize(float value, bool isFlip) {
    if (size == value) return;
    size = value;
    const float sign = isFlip ? -1.0f : 1.0f;
    if (boxCollider2D != nullptr) {
        boxCollider2D->SetSize({value, Width});
        // Shifting the centre by half the length keeps one end on the object's origin: length 2
        // puts the centre at -1 and the box from -2 to 0.
        boxCollider2D->SetOffset({-0.5f * value * sign, 0.0f});
    }
    if (sprite != nullptr) sprite->SetSize({value, Width});
}

void ChainChild::OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) {
    BounceOrPushBack(ball, direction, normal, 1.0f);
}

void ChainChild::WriteState(StateFields& fields) const {
    fields.Float("length", size);
    fields.Cell("direction", direction_);
}

}  // namespace qv
