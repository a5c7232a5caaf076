/*
 * Adds the tile forms of the layer tests, which answer false for a null tile before touching its
 * scene object.
 */
#include "core/layer_mask.h"

#include "core/base_tile.h"
#include "engine/scene/scene_object.h"

namespace qv {

bool LayerMask::IsInclude(const BaseTile* tile, uint32_t mask) {
    return tile != nullptr && IsInclude(tile->Object().Layer(), mask);
}

bool LayerMask::IsNormal(const BaseTile* tile) {
    return tile != nullptr && IsNormal(tile->Object().Layer()) && tile->IsAcativated();
}

}  // namespace qv
