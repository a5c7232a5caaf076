/*
 * Turns collision between two layers on or off by writing the mirrored bit in both rows, so the
 * answer is the same whichever layer is asked about.
 */
#include "engine/physics/layer_matrix.h"

#include <stdexcept>
#include <string>

namespace qv {

void LayerMatrix::Set(int a, int b, bool collide) {
    // Both layers are checked before any shift or write, so a throw leaves the matrix unchanged.
    if (!IsValid(a) || !IsValid(b)) {
        throw std::out_of_range("LayerMatrix::Set: layers must be 0-31, got " + std::to_string(a) + " and " +
                                std::to_string(b));
    }
    const uint32_t bitA = 1u << Index(a);
    const uint32_t bitB = 1u << Index(b);
    if (collide) {
        rows_[Index(a)] |= bitB;
        rows_[Index(b)] |= bitA;
    } else {
        rows_[Index(a)] &= ~bitB;
        rows_[Index(b)] &= ~bitA;
    }
}

}  // namespace qv
