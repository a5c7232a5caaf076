#pragma once
// How the ball shows its abilities: a tint per spendable ability, half or no
// opacity while invisible or hidden, and two small markers orbiting the ball
// while it holds Return or Shadow. A component on the ball's "Sprite" child.
//
// The look is kept here as data (colour, alpha, which markers show, the
// marker angle) and applied to the sprite renderers of the child and of its
// marker children ("returnSprite", "shadowSprite") when they are there.
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace qv {

class Player;
class PlayerState;
class SceneObject;
class SpriteRenderer;

class PlayerSprite : public Cloneable<PlayerSprite> {
public:
    // Marker turn rate: ten turns per second of frame time.
    static constexpr float MarkerDegreesPerSecond = 3600.0f;

    PlayerSprite();
    PlayerSprite(const PlayerSprite& other);

    // Listens to the ball's state changes.
    void Bind(Player& ball);
    void OnChangeState(const PlayerState& state);
    // White, opaque, markers hidden.
    void ResetSprite();
    void SetAlpha(float alpha);

    Color GetColor() const { return color_; }
    bool ReturnMarkerShown() const { return returnShown_; }
    bool ShadowMarkerShown() const { return shadowShown_; }
    float MarkerAngle() const { return rotaterObjectAngle_; }

    void OnCreated() override;
    void FrameUpdate(float deltaTime) override;

private:
    void Apply();

    Color color_ = Color::White();
    bool returnShown_ = false;
    bool shadowShown_ = false;
    float rotaterObjectAngle_ = 0.0f;
    SpriteRenderer* renderer_ = nullptr;
    SceneObject* returnMarker_ = nullptr;
    SceneObject* shadowMarker_ = nullptr;
    Player* ball_ = nullptr;
};

}  // namespace qv
