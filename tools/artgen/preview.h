#pragma once
// Review pictures of the block atlas as the game shows it: every object
// template drawn from its sprites (tint, size, offset and order as the
// template gives them), and plain blocks and spikes in every classic
// palette. Only for looking at the art; the game draws with its renderer.

#include <nlohmann/json_fwd.hpp>

#include "tools/artgen/atlas.h"

namespace qv::art {

// One cell of `cellPx` pixels per template, `columns` per row.
Image TemplatePreview(const Atlas& atlas, const nlohmann::json& templates, int cellPx, int columns);

// Full, half and quarter blocks and spikes in classic palettes 1-15 and
// 211-215 (main, top and bottom tones), a row per shape.
Image PalettePreview(const Atlas& atlas, int cellPx);

}  // namespace qv::art
