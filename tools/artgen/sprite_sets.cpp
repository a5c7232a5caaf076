/*
 * Builds the block sprite list by passing one vector through four sets in turn.
 */
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

std::vector<SpriteDef> BlockAtlasSprites() {
  std::vector<SpriteDef> out;
  AddBlockShapeSprites(out);
  AddTileSprites(out);
  AddPickupSprites(out);
  AddReadabilitySprites(out);
  return out;
}

}  // namespace qv::art
