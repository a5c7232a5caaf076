#pragma once
// A sprite alpha fade driven by the physics step: the owner starts it and
// advances it from its OnFixedUpdate, and can stop it at any time (hiding a
// block stops its fade-in). Deterministic: it never reads the frame time.
#include "engine/math/vec.h"

namespace qv {

class SpriteRenderer;

class StepFade {
public:
    // Fades `sprite` from its current colour to `to` over `duration` seconds.
    void Start(SpriteRenderer* sprite, Color to, float duration);
    void Stop() { sprite_ = nullptr; }
    bool IsRunning() const { return sprite_ != nullptr; }
    void Advance(float deltaTime);

private:
    SpriteRenderer* sprite_ = nullptr;
    Color from_;
    Color to_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

}  // namespace qv
