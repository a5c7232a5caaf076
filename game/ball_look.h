#pragma once
// How the ball reads on a small screen, drawn over what the simulation shows
// and never fed back into it: the ball's sprite is drawn larger than its body
// (VisualSize cells across), it leaves a short fading trail of the places it
// was drawn at in the last frames, and a death bursts into shards around a
// flash where it happened.
//
// Everything it draws hangs under one root object of its own ("BallLook");
// the trail remembers the ball's drawn positions itself, frame by frame.
#include <array>

#include "engine/math/vec.h"

namespace qv {

class Player;
class Scene;
class SceneObject;
class SpriteAtlas;
class SpriteRenderer;

class BallLook {
public:
    // The ball's drawn diameter in cells (its body is 0.4 across).
    static constexpr float VisualSize = 0.7f;
    static constexpr int TrailLength = 8;
    static constexpr int Shards = 12;
    // Seconds a death's burst lasts.
    static constexpr float BurstSeconds = 0.6f;
    // The root object's name.
    static constexpr const char* RootName = "BallLook";

    // `atlas`: the block atlas with "BallTrail", "DeathFlash" and
    // "ParticleShard" (not owned; missing sprites draw nothing).
    explicit BallLook(const SpriteAtlas* atlas) : atlas_(atlas) {}
    // Before the first Sync only.
    void SetAtlas(const SpriteAtlas* atlas) { atlas_ = atlas; }

    // One frame of `seconds` of real time after the simulation's frame.
    // `ball` may be null (no ball on the map).
    void Sync(Scene& scene, Player* ball, float seconds);
    // Starts a death's burst at a world point.
    void Burst(Vec2 at);
    // Forgets the trail (a restart or a jump across the map).
    void ClearTrail() { trailCount_ = 0; }

    bool Bursting() const { return burstAge_ < BurstSeconds; }
    int TrailCount() const { return trailCount_; }

private:
    void Build(Scene& scene);
    void SyncBall(Player* ball);
    void SyncTrail();
    void SyncBurst(float seconds);

    const SpriteAtlas* atlas_;
    SceneObject* root_ = nullptr;
    std::array<SpriteRenderer*, TrailLength> trail_{};
    std::array<SpriteRenderer*, Shards> shards_{};
    SpriteRenderer* flash_ = nullptr;
    // The ball's drawn positions, newest first, and its colour.
    std::array<Vec2, TrailLength> positions_{};
    int trailCount_ = 0;
    Color ballColor_ = Color::White();
    Vec2 burstAt_;
    float burstAge_ = BurstSeconds;
};

}  // namespace qv
