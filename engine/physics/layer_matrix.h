#pragma once
// Which of the 32 physics layers collide with which. Symmetric; every pair
// collides by default. An object layer outside 0–31 collides with nothing and
// is in no query mask.
#include <array>
#include <cstdint>

namespace qv {

class LayerMatrix {
public:
    static constexpr int LayerCount = 32;

    LayerMatrix() { rows_.fill(0xFFFFFFFFu); }

    static bool IsValid(int layer) { return layer >= 0 && layer < LayerCount; }
    // Throws std::out_of_range for a layer outside 0–31.
    void Set(int a, int b, bool collide);
    bool Get(int a, int b) const {
        return IsValid(a) && IsValid(b) && ((rows_[Index(a)] >> Index(b)) & 1u) != 0;
    }
    // The layers that `layer` collides with, one bit each.
    uint32_t Row(int layer) const { return IsValid(layer) ? rows_[Index(layer)] : 0u; }

    // The mask bit of a layer (none for a layer outside 0–31).
    static uint32_t Bit(int layer) { return IsValid(layer) ? 1u << Index(layer) : 0u; }
    static bool InMask(int layer, uint32_t mask) { return IsValid(layer) && ((mask >> Index(layer)) & 1u) != 0; }

private:
    static unsigned Index(int layer) { return static_cast<unsigned>(layer); }
    std::array<uint32_t, LayerCount> rows_{};
};

}  // namespace qv
