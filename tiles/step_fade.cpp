/*
 * Blends a sprite's colour linearly, all four channels together, from the colour it had at Start.
 * The sprite pointer doubles as the running flag and is cleared at the end.
 */
#include "tiles/step_fade.h"

#include <algorithm>

#include "tiles/sprite_slots.h"

namespace qv {

void StepFade::Start(SpriteRenderer* sprite, Color to, float duration) {
    sprite_ = sprite;
    if (sprite_ == nullptr) return;
    from_ = SpriteSlots::GetColor(*sprite_);
    to_ = to;
    duration_ = duration;
    elapsed_ = 0.0f;
    // Finishing at once here also keeps Advance from dividing by zero.
    if (duration_ <= 0.0f) {
        SpriteSlots::SetColor(*sprite_, to_);
        sprite_ = nullptr;
    }
}

void StepFade::Advance(float deltaTime) {
    if (sprite_ == nullptr) return;
    elapsed_ += deltaTime;
    const float t = std::min(1.0f, elapsed_ / duration_);
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    SpriteSlots::SetColor(*sprite_, Color{mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b), mix(from_.a, to_.a)});
    if (t >= 1.0f) sprite_ = nullptr;
}

}  // namespace qv
