#pragma once
// The laser block: fires a red or blue beam from each face its property mask
// names. Beams are chains of segments recomputed every physics step.
#include <array>

#include "core/base_parent_block.h"
#include "tiles/laser_child.h"

namespace qv {

class SpriteRenderer;

class Laser : public Cloneable<Laser, BaseParentBlock<LaserChild>> {
public:
    // The colour of the face along `direction` in the 8-bit mask: bits 0-3
    // red up, right, down, left; bits 4-7 blue. Red wins.
    static LaserColor GetColor(int flag, Vec2i direction);
    // Tints a face sprite and shows it only for a colour.
    static void SetColor(SpriteRenderer* sprite, LaserColor color);
    using BaseObject::SetColor;

    void OnCreated() override;
    void OnStart() override;
    void OnSetProperty(Property property, double value) override;
    void OnRotate(float value) override;
    void OnFlip(bool h, bool v) override;
    void OnLateFixedUpdate(float deltaTime) override;
    void ReleaseChildren() override;

    // Whether a segment of this laser starts exactly at `from` pointing along `to`.
    bool IsExists(Vec2 from, Vec2 to) const;
    // Turns each root segment to the laser's current facing.
    void RecalculateChildren();
    LaserChild* Root(int face) const { return myChildren[static_cast<size_t>(face)]; }
    LaserColor FaceColor(int face) const { return faces_[static_cast<size_t>(face)]; }
    const std::vector<LaserChild*>& Segments() const { return children; }

    SpriteRenderer* upSprite = nullptr;
    SpriteRenderer* rightSprite = nullptr;
    SpriteRenderer* downSprite = nullptr;
    SpriteRenderer* leftSprite = nullptr;
    std::array<LaserChild*, 4> myChildren{};
    void WriteState(StateFields& fields) const override;

private:
    std::array<LaserColor, 4> faces_{};  // up, right, down, left in the unrotated frame
    std::array<SpriteRenderer*, 4> FaceSprites() const { return {upSprite, rightSprite, downSprite, leftSprite}; }
};

}  // namespace qv
