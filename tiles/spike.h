#pragma once
// A block with spikes on one or more of its faces. Touching a spiked face
// (the danger zone, a trigger on the template's "DeadCollider" child) kills
// the ball; a solid contact bounces or pushes it like a block, except that a
// spike pointing down kills a ball that hits its underside.
#include <vector>

#include "core/base_block.h"

namespace qv {

class ColorBlock;
class Collider;

class Spike : public Cloneable<Spike, BaseBlock> {
public:
    static constexpr int32_t FirstClassicID = 16;
    static constexpr int32_t LastClassicID = 30;
    static constexpr int32_t FirstPastelID = 152;
    static constexpr int32_t LastPastelID = 157;

    void ReadTemplate(const nlohmann::json& tile) override;
    void OnCreated() override;
    void OnSetId(int32_t id) override;
    void OnSetProperty(Property property, double value) override;
    void OnTriggerEnterPlayer(IBall& ball) override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    void SetColor(Color color) override;
    void SetColor(std::span<const std::array<uint8_t, 3>> rgbs) override;
    uint32_t Groups() const override { return TileGroupSpike; }
    Color WrittenColor() const override;

    // One of the spiked faces points straight against the grid direction `dir`.
    bool IsFaceToFace(Vec2i dir) const;
    // The classic palette key of a classic spike id (keys 2 and 3 exchanged);
    // 0 for any other id.
    static int ClassicColorKey(int32_t id);

    ColorBlock* color = nullptr;
    std::vector<Vec2i> spikeDirections;
};

}  // namespace qv
