/*
 * Answers whether a layer belongs to a set by testing one bit of a constant mask.
 */
#pragma once
// Physics layer numbers of the tile kinds and the query masks built from them
// (bit n set = layer n included). Layers 0-5 are the engine's own.
#include <cstdint>

namespace qv {

class BaseTile;

struct LayerMask {
    static constexpr int Player = 6;
    static constexpr int Normal = 7;
    // Shares layer 7 with Normal, so a mask that holds one holds the other.
    static constexpr int Blink = 7;
    static constexpr int Elevator = 8;
    static constexpr int Barrier = 9;
    static constexpr int TransparentStarSwitch = 10;
    static constexpr int Trap = 11;
    static constexpr int LaserBeam = 12;
    static constexpr int CannonBall = 13;
    static constexpr int Whitehole = 14;
    static constexpr int Blackhole = 15;
    static constexpr int Portal = 16;
    static constexpr int Item = 17;
    static constexpr int ChainChild = 18;
    static constexpr int Red = 19;
    static constexpr int Destructible = 20;
    static constexpr int RedBounce = 21;
    static constexpr int Spark = 22;
    static constexpr int RedBlue = 23;
    static constexpr int Transparent = 24;
    static constexpr int Accelerator = 25;

    // Bits 7, 16 and 20: Normal (with Blink), Portal and Destructible.
    static constexpr uint32_t NormalMask = 0x110080;
    static constexpr uint32_t ChainChildMask = 0x40000;

    // The normal mask plus bits 14, 15 and 19: Whitehole, Blackhole and Red.
    static constexpr uint32_t ForWall() { return 0x19C080; }
    // Of layers 7 to 21 this leaves out Barrier, LaserBeam, Whitehole and Item.
    static constexpr uint32_t ForLaser() { return 0x3DAD80; }
    static constexpr uint32_t ForWallSlide() { return 0x180; }
    static constexpr uint32_t ForMagnet() { return 0x3FC180; }
    static constexpr uint32_t ForChain() { return 0x13C080; }
    static constexpr uint32_t ForPortal() { return 0x13C080; }
    // Bit 9 brings in Barrier, while the Elevator layer itself (bit 8) is left out.
    static constexpr uint32_t ForElevator() { return 0x318280; }
    static constexpr uint32_t ForTeleport() { return 0x110180; }
    static constexpr uint32_t ForStuck() { return 0x110180; }

    static constexpr bool IsInclude(int layer, uint32_t mask) {
        // The range test comes first because shifting by a negative count or by 32 or more is
        // undefined. Layer 20 against 0x110080 tests 0x100000 and is included.
        return layer >= 0 && layer < 32 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
    }
    static bool IsInclude(const BaseTile* tile, uint32_t mask);
    static constexpr bool IsNormal(int layer) { return IsInclude(layer, NormalMask); }
    // The tile exists, is on a plain-block layer and is activated.
    static bool IsNormal(const BaseTile* tile);
    static constexpr bool IsWall(int layer) { return IsInclude(layer, ForWall()); }
};

}  // namespace qv
