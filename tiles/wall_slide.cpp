/*
 * Chooses, for each contact with the ball, between sliding and the plain block response. The
 * template sets which of the left and right faces slide, and OnReset shows or hides their sprites
 * to match. Side contact asks EnabledDirection, while edge contact also looks at the ball's
 * ability and the neighbouring tile.
 */
#include "tiles/wall_slide.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ball/ability.h"
#include "ball/player.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "core/play_context.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/sprite_slots.h"

namespace qv {

void WallSlide::ReadTemplate(const nlohmann::json& tile) {
    BaseBlock::ReadTemplate(tile);
    const auto it = tile.find("SlideFaces");
    // Without the entry both flags keep the values they had; with it, a key left out means false.
    if (it == tile.end()) return;
    if (!it->is_object()) throw std::invalid_argument("SlideFaces must be an object");
    const auto face = [&](const char* key) {
        const auto f = it->find(key);
        if (f == it->end()) return false;
        if (!f->is_boolean()) throw std::invalid_argument(std::string("SlideFaces.") + key + " must be a boolean");
        return f->get<bool>();
    };
    left = face("Left");
    right = face("Right");
}

void WallSlide::OnCreated() {
    BaseBlock::OnCreated();
    rightSprite = SpriteSlots::Find(Object(), "rightSprite");
    leftSprite = SpriteSlots::Find(Object(), "leftSprite");
}

void WallSlide::OnReset() {
    BaseBlock::OnReset();
    if (rightSprite != nullptr) SpriteSlots::SetAlpha(*rightSprite, right ? 1.0f : 0.0f);
    if (leftSprite != nullptr) SpriteSlots::SetAlpha(*leftSprite, left ? 1.0f : 0.0f);
}

bool WallSlide::EnabledDirection(Vec2i face) const {
    const Vec2i dir = Direction();
    // Turned sideways, the block has no slide face. Upside down, left and right are not swapped.
    if (dir.x != 0 && dir.y == 0) return false;
    if (face == Vec2i{-1, 0}) return left;
    if (face == Vec2i{1, 0}) return right;
    return false;
}

void WallSlide::OnCollisionEnterPlayerSide(IBall& ball, Vec2 /*normal*/) {
    Player& player = ball.AsPlayer();
    const Vec2i a{player.X() >= X() ? 1 : -1, 0};
    if (EnabledDirection(a)) {
        player.SetNormalState();
        // The push goes into the wall: a ball on the right gets -0.85, one on the left 0.85. Equal
        // X counts as right.
        player.SetVelocityX(static_cast<float>(a.x) * -SlidePush);
    } else {
        BaseBlock::OnCollisionEnterPlayerSide(ball, a.ToFloat());
    }
}

void WallSlide::OnCollisionEnterPlayerEdge(IBall& ball, Vec2 normal) {
    Player& player = ball.AsPlayer();
    if (player.HasAbility(Ability::WallSlide)) return;
    const Vec2i cell = TilePosition() + Vec2i{0, player.Y() > Y() ? 1 : -1};
    GameMapSimulator* sim = GameMap::CurrentSimulator(Ctx());
    BaseTile* n = sim != nullptr ? sim->Get(cell) : nullptr;
    // Two slide blocks stacked on the ball's side form one wall, so the edge at their seam must
    // not act as a corner.
    if (n != nullptr && n->Kind() == TileKind::WallSlide) return;
    BaseBlock::OnCollisionEnterPlayerEdge(ball, normal);
}

void WallSlide::OnCollisionStayPlayer(IBall& ball, CollisionDirection /*direction*/, Vec2 /*normal*/) {
    // The base handler is not called, so lasting contact matters only when the ball is holding,
    // and then it dies.
    if (ball.IsHolding()) ball.Die();
}

void WallSlide::WriteState(StateFields& fields) const {
    fields.Bool("left", left);
    fields.Bool("right", right);
}

}  // namespace qv
