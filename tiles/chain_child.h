#pragma once
// One link of a chain block: a solid bar from the chain's face along its
// direction, drawn with a repeating texture. The ball bounces on it.
#include "core/base_child_object.h"

namespace qv {

class BoxCollider;
class Chain;
class SpriteRenderer;

class ChainChild : public Cloneable<ChainChild, BaseChildObject> {
public:
    static constexpr const char* ClassName = "ChainChild";
    static constexpr float Width = 0.4f;

    void OnCreated() override;
    void OnObtain() override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;

    // Owner and direction; the bar is turned so that its texture runs along it.
    void Set(Chain& chain, Vec2i direction);
    // The bar's length in cells (mirrored when `isFlip`).
    void SetSize(float value, bool isFlip);
    // Places the bar's start (the chain's face).
    void Place(Vec2 position);

    Vec2 MinPositoin() const { return Position(); }
    Vec2 MaxPosition() const { return Position() + direction_.ToFloat() * size; }
    float Size() const override { return size; }
    Vec2i LinkDirection() const { return direction_; }
    Chain* SuperOwner() const { return superOwner; }

    SpriteRenderer* sprite = nullptr;
    BoxCollider* boxCollider2D = nullptr;
    float size = 0.0f;
    Chain* superOwner = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    Vec2i direction_{0, 1};
};

}  // namespace qv
