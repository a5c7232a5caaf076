#include "game/ball_look.h"

#include <algorithm>
#include <cmath>

#include "ball/player.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

namespace {

// Orders: the trail under the ball (10), the burst over the tiles near it.
constexpr int TrailOrder = 9;
constexpr int BurstOrder = 60;
// A drawn step longer than this (cells) is a jump (a portal, a restart):
// the trail starts again instead of drawing a streak across the map.
constexpr float JumpDistance = 1.5f;
constexpr float TrailAlpha = 0.45f;
constexpr float ShardSpeed = 5.0f;    // cells per second at the start
constexpr float ShardSize = 0.24f;
constexpr float FlashSize = 2.0f;     // cells across at its widest
constexpr Color BurstColor{1.0f, 0.42f, 0.3f, 1.0f};

}  // namespace

void BallLook::Build(Scene& scene) {
    root_ = &scene.CreateObject(RootName);
    auto make = [&](const char* name, const char* sprite, int order) {
        SceneObject& o = scene.CreateObject(name, root_);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(atlas_ != nullptr ? atlas_->Find(sprite) : nullptr);
        r.SetOrder(order);
        o.SetActive(false);
        return &r;
    };
    for (SpriteRenderer*& r : trail_) r = make("Trail", "BallTrail", TrailOrder);
    flash_ = make("DeathFlash", "DeathFlash", BurstOrder);
    for (SpriteRenderer*& r : shards_) r = make("Shard", "ParticleShard", BurstOrder + 1);
}

void BallLook::Sync(Scene& scene, Player* ball, float seconds) {
    if (root_ == nullptr) Build(scene);
    SyncBall(ball);
    SyncTrail();
    SyncBurst(seconds);
}

void BallLook::SyncBall(Player* ball) {
    SceneObject* sprite = ball != nullptr ? ball->SpriteObject() : nullptr;
    SpriteRenderer* drawn = sprite != nullptr ? sprite->GetComponent<SpriteRenderer>() : nullptr;
    const bool shown = drawn != nullptr && sprite->ActiveInHierarchy() && !ball->IsDead() && drawn->GetColor().a > 0.0f;
    if (!shown) {
        trailCount_ = 0;
        return;
    }
    // The drawn size only: the body keeps its radius.
    if (!drawn->HasSize() || drawn->DrawSize().x != VisualSize) drawn->SetSize({VisualSize, VisualSize});
    ballColor_ = drawn->GetColor();
    const Vec3 p3 = sprite->Position();
    const Vec2 p{p3.x, p3.y};
    if (trailCount_ > 0 && (p - positions_[0]).Length() > JumpDistance) trailCount_ = 0;
    std::move_backward(positions_.begin(), positions_.end() - 1, positions_.end());
    positions_[0] = p;
    trailCount_ = std::min(trailCount_ + 1, TrailLength);
}

void BallLook::SyncTrail() {
    // Entry 0 is under the ball itself; the older ones shrink and fade.
    for (int i = 0; i < TrailLength; ++i) {
        SpriteRenderer& r = *trail_[static_cast<size_t>(i)];
        const bool shown = i > 0 && i < trailCount_ && r.GetSprite() != nullptr;
        r.Object().SetActive(shown);
        if (!shown) continue;
        const float t = static_cast<float>(i) / static_cast<float>(TrailLength);
        r.Object().SetLocalPosition(positions_[static_cast<size_t>(i)]);
        const float size = VisualSize * (0.85f - 0.55f * t);
        r.SetSize({size, size});
        r.SetColor(ballColor_.WithAlpha(ballColor_.a * TrailAlpha * (1.0f - t)));
    }
}

void BallLook::Burst(Vec2 at) {
    burstAt_ = at;
    burstAge_ = 0.0f;
    trailCount_ = 0;
}

void BallLook::SyncBurst(float seconds) {
    if (burstAge_ < BurstSeconds) burstAge_ = std::min(BurstSeconds, burstAge_ + std::max(0.0f, seconds));
    const bool live = burstAge_ < BurstSeconds;
    const float t = burstAge_ / BurstSeconds;  // 0 .. 1
    // The flash: at once at its brightest, widening and fading in the first half.
    const bool flash = live && t < 0.5f && flash_->GetSprite() != nullptr;
    flash_->Object().SetActive(flash);
    if (flash) {
        const float k = t / 0.5f;
        const float size = FlashSize * (0.45f + 0.55f * k);
        flash_->Object().SetLocalPosition(burstAt_);
        flash_->SetSize({size, size});
        flash_->SetColor(Color{1.0f, 0.62f, 0.5f, 0.95f * (1.0f - k)});
    }
    // The shards fly out evenly round, slowing down, and fade.
    const float travel = ShardSpeed * BurstSeconds * (t - 0.5f * t * t);
    for (int i = 0; i < Shards; ++i) {
        SpriteRenderer& r = *shards_[static_cast<size_t>(i)];
        const bool shown = live && r.GetSprite() != nullptr;
        r.Object().SetActive(shown);
        if (!shown) continue;
        const float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(Shards) + 15.0f;
        const float radians = degrees * 3.14159265f / 180.0f;
        // Every other shard a little slower, so the burst is not one ring.
        const float reach = travel * (i % 2 == 0 ? 1.0f : 0.7f);
        const Vec2 at = burstAt_ + Vec2{std::cos(radians), std::sin(radians)} * reach;
        r.Object().SetLocalTransform(Vec3{at.x, at.y, 0.0f}, degrees + 720.0f * t, Vec2::One());
        const float size = ShardSize * (1.0f - 0.5f * t);
        r.SetSize({size, size});
        r.SetColor(BurstColor.WithAlpha(1.0f - t * t));
    }
}

}  // namespace qv
