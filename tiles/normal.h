#pragma once
// The coloured solid block (full, half and slope shapes in three looks). Its
// colour is a classic palette key or the tile word's colour; everything else
// is the block default.
#include "core/base_block.h"

namespace qv {

class ColorBlock;

class Normal : public Cloneable<Normal, BaseBlock> {
public:
    void OnCreated() override;
    void OnSetProperty(Property property, double value) override;
    void SetColor(Color color) override;
    void SetColor(std::span<const std::array<uint8_t, 3>> rgbs) override;
    uint32_t Groups() const override { return TileGroupNormal; }
    Color WrittenColor() const override;

    ColorBlock* color = nullptr;
};

// Shared by Normal and Spike: the colour block a template gives the kind.
ColorBlock& EnsureColorBlock(SceneObject& object);

}  // namespace qv
