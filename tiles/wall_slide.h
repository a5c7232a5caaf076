#pragma once
// The wall-slide block: a ball touching one of its slide faces is held
// lightly against it and slides down (the ball's wall slider does the
// sliding); its other faces push the ball back like a block. Which faces
// slide is template data ("SlideFaces"); a block turned sideways has none.
#include "ball/iwall_slide_face.h"
#include "core/base_block.h"

namespace qv {

class SpriteRenderer;

class WallSlide : public Cloneable<WallSlide, BaseBlock>, public IWallSlideFace {
public:
    static constexpr float SlidePush = 0.85f;

    WallSlide() = default;
    WallSlide(const WallSlide& other)
        : Cloneable<WallSlide, BaseBlock>(other), IWallSlideFace(), right(other.right), left(other.left) {}

    // {"SlideFaces": {"Left": bool, "Right": bool}}
    void ReadTemplate(const nlohmann::json& tile) override;
    void OnCreated() override;
    void OnReset() override;
    void OnCollisionEnterPlayerSide(IBall& ball, Vec2 normal) override;
    void OnCollisionEnterPlayerEdge(IBall& ball, Vec2 normal) override;
    void OnCollisionStayPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    TileKind Kind() const override { return TileKind::WallSlide; }

    bool EnabledDirection(Vec2i face) const override;

    SpriteRenderer* rightSprite = nullptr;
    SpriteRenderer* leftSprite = nullptr;
    bool right = false;
    bool left = false;
    void WriteState(StateFields& fields) const override;
};

}  // namespace qv
