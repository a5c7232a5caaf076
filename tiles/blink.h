#pragma once
// The blinking block: after its delay it shows itself (solid, the fill
// fading in over 0.1 s) for its visible duration, then vanishes (intangible)
// for its invisible duration, and so on; the periods are whole physics steps
// with the remainders carried, so the rhythm never drifts. A red one kills
// the ball on contact, a blue one is a plain block while shown.
#include "core/base_block.h"
#include "engine/task/task.h"
#include "tiles/step_fade.h"

namespace qv {

class SpriteRenderer;

class Blink : public Cloneable<Blink, BaseBlock> {
public:
    enum class Color { Blue = 0, Red = 1 };
    static constexpr float AlphaDuration = 0.1f;
    static constexpr float ShownAlpha = 0.75f;

    void OnCreated() override;
    void OnReset() override;
    void OnStart() override;
    void OnSetProperty(Property property, double value) override;
    void OnFixedUpdate(float deltaTime) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    TileKind Kind() const override { return TileKind::Blink; }

    // The collider is enabled (the block is shown and solid).
    bool IsEnabled() const;
    float FillAlpha() const;
    Color BlinkColor() const { return color; }

    SpriteRenderer* borderSprite = nullptr;
    SpriteRenderer* fillSprite = nullptr;
    Color color = Color::Blue;
    void WriteState(StateFields& fields) const override;

protected:
    void ShowFill();
    void HideFill();

private:
    Task<> BlinkTask(CancellationToken token);
    StepFade fade_;
};

// A blinking block that kills the ball on any contact, whatever its colour.
class BlinkRed : public Cloneable<BlinkRed, Blink> {
public:
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
};

}  // namespace qv
