#pragma once
// The two sprite sets of the game: the block atlas (tiles and gameplay art)
// and the interface atlas.

#include <vector>

#include "tools/artgen/atlas.h"

namespace qv::art {

// Block atlas parts.
void AddBlockShapeSprites(std::vector<SpriteDef>& out);  // plain blocks and spikes in all looks
void AddTileSprites(std::vector<SpriteDef>& out);        // switches, launchers, hazards, machines
void AddPickupSprites(std::vector<SpriteDef>& out);      // ball, stars, items, markers, effects
void AddReadabilitySprites(std::vector<SpriteDef>& out); // trail, death flash, colour symbols

std::vector<SpriteDef> BlockAtlasSprites();
std::vector<SpriteDef> UiAtlasSprites();

}  // namespace qv::art
