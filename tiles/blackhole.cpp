/*
 * Links to a white hole at start and sends the ball, other objects and laser beams through that
 * link. The ball is not moved on trigger entry: the contact is queued with CollisionManager, and
 * the collision handler moves it when its turn comes. Other objects are handed the exit position
 * at once and relocate themselves. The link may be null, so each use checks it or falls back to
 * this hole.
 */
#include "tiles/blackhole.h"

#include <string>

#include "core/collision_manager.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "core/parent_contracts.h"
#include "core/play_context.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "tiles/sprite_slots.h"

namespace qv {

void Blackhole::OnCreated() {
    BaseBlock::OnCreated();
    iconSprite = SpriteSlots::Find(Object(), "iconSprite");
    boxCollider2D = dynamic_cast<BoxCollider*>(collider_);
}

void Blackhole::OnStart() {
    BaseBlock::OnStart();
    // The first white hole of this hole's shape (the editor keeps one per shape).
    whitehole = nullptr;
    // The old link is dropped before the search, so finding no match leaves the hole unlinked
    // instead of tied to an earlier partner.
    for (BaseTile* t : GameMap::GetObjectsWithTag(Ctx(), "Whitehole")) {
        auto* w = dynamic_cast<Whitehole*>(t);
        if (w != nullptr && w->Shape() == shape) {
            whitehole = w;
            break;
        }
    }
    UpdateIcon();
}

void Blackhole::OnRelease() {
    BaseBlock::OnRelease();
    // The link belongs to one level: a pooled copy must not reach into the next.
    whitehole = nullptr;
}

void Blackhole::OnSetProperty(Property property, double value) {
    BaseBlock::OnSetProperty(property, value);
    if (property == Property::Shape) shape = HoleShapeFromValue(value);
    UpdateIcon();
}

void Blackhole::UpdateIcon() {
    if (iconSprite != nullptr) SpriteSlots::SetSprite(*iconSprite, std::string("Blackhole") + HoleShapeName(shape));
}

Vec2i Blackhole::WhiteholeTilePosition() const {
    return whitehole != nullptr ? whitehole->TilePosition() : const_cast<Blackhole*>(this)->TilePosition();
}

void Blackhole::OnTriggerEnterPlayer(IBall& ball) {
    // Queued like a landing so that lower-priority contacts of this step go first.
    if (whitehole != nullptr) CollisionManager::AddCollision(Ctx(), ball, *this, nullptr);
}

void Blackhole::OnCollisionEnterPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) {
    // Tested again here, since this runs apart from the trigger that queued the contact.
    if (whitehole == nullptr) return;
    ball.BallTile().SetPosition(whitehole->Position());
}

void Blackhole::OnTriggerEnterOther(BaseObject* obj) {
    BaseBlock::OnTriggerEnterOther(obj);
    if (whitehole == nullptr || obj == nullptr) return;
    float overlap = 0.0f;
    auto* otherBox = dynamic_cast<BoxCollider*>(obj->GetCollider());
    if (otherBox != nullptr && boxCollider2D != nullptr) {
        // Half the summed widths minus the centre distance: widths 1 and 0.6 at distance 0.5
        // overlap by 0.3. Heights are ignored, and without two box colliders the overlap stays 0.
        overlap = (boxCollider2D->Size().x + otherBox->Size().x) * 0.5f - Vec2::Distance(Position(), obj->Position());
    }
    if (auto* handler = dynamic_cast<IBlackholeHandler*>(obj)) handler->OnEnterBlackhole(whitehole->Position(), overlap);
}

int Blackhole::GetReflectionAngles(Vec2i input, Outputs& output) {
    // The return value counts the directions written to output; unlinked, none is written.
    if (whitehole == nullptr) return 0;
    output[0] = input;
    return 1;
}

Vec2 Blackhole::GetReflectionPosition() { return whitehole != nullptr ? whitehole->Position() : Position(); }

// Null when unlinked, unlike GetReflectionPosition, which then gives this hole's own position.
BaseObject* Blackhole::GetReflectionTransform() { return whitehole; }

void Blackhole::WriteState(StateFields& fields) const {
    fields.Text("shape", HoleShapeName(shape));
    if (whitehole != nullptr) {
        fields.Cell("whitehole", whitehole->TilePosition());
    } else {
        fields.None("whitehole");
    }
}

}  // namespace qv
