#pragma once
// The chain block: each landing on it extends a solid chain from its face by
// one cell (in 1/6 s) and shoves the tile at the chain's tip one cell along.
#include <array>

#include "core/base_block.h"
#include "engine/physics/collision.h"
#include "engine/task/task.h"
#include "tiles/split_data.h"

namespace qv {

class ChainChild;
class SpriteRenderer;

class Chain : public Cloneable<Chain, BaseBlock> {
public:
    static constexpr float Speed = 6.0f;  // cells per second
    static constexpr float Padding = 0.001f;
    static constexpr int MaxChildren = 3;

    struct ShiftResult {
        bool can = false;
        Chain* chain = nullptr;
        BaseTile* pushObject = nullptr;
    };

    Chain() = default;
    Chain(const Chain& other) : Cloneable<Chain, BaseBlock>(other) {}

    void OnCreated() override;
    void OnStart() override;
    void OnReset() override;
    void OnRelease() override;
    void OnSetDirection() override;
    void OnUpdate(float deltaTime) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    bool CanMove(Vec2 dir) override;
    bool OnCanMove(Vec2 dir) override;
    uint32_t Groups() const override { return TileGroupChain; }

    // Tries to advance the chain one cell (pushing the tile at its tip).
    Task<bool> Shift();
    ShiftResult CanShift();
    // The chain-solid tile in the cell just past the tip, or null.
    BaseTile* GetNextTileOfLastChain();
    // Moves the tile past the tip one cell along `dir` (a chain block facing
    // the same way pushes its own tip tile first).
    Task<> UpdatePush(Vec2i dir);
    Task<> Increase(float value);
    // Brings the link to the chain's face and its current length.
    void UpdateLinks();

    ChainChild* FirstChild() const { return children[0]; }
    ChainChild* LastChild() const;
    Vec2i LastChildLocalDirection() const;
    int ChildCount() const;
    Vec2 RaycastPosition() const;
    float Length() const { return length; }

    SpriteRenderer* pointSprite = nullptr;
    float length = 0.0f;
    std::array<ChainChild*, MaxChildren> children{};
    std::array<SplitData, MaxChildren> splitData{};
    int childCount = 1;
    Vec2 lastScale{1.0f, 1.0f};
    std::array<RaycastHit, 4> tempHit2Ds{};
    void WriteState(StateFields& fields) const override;

private:
    void ReleaseLinks();
};

}  // namespace qv
