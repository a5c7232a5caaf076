#pragma once
// The stepping block: a landing on it makes it step one cell along its
// direction after 0.16 s (a faster one keeps stepping every 0.16 s until it
// is blocked). It steps into portals that face it and out of the partner,
// and through linked black holes out of their white holes.
#include "core/base_block.h"
#include "engine/task/task.h"

namespace qv {

class PlayContext;

class Portal;
class SpriteRenderer;

class Move : public Cloneable<Move, BaseBlock> {
public:
    static constexpr float HideDuration = 0.16f;
    static constexpr int MaxBlackholeChain = 3;

    // Where a step from a cell along a direction ends.
    struct Next {
        bool isStuck = false;
        Vec2 position;
        Portal* portal = nullptr;  // the portal passed through, if any
        bool isInfinite = false;   // black holes linked head to tail
    };

    void OnCreated() override;
    void OnReset() override;
    void OnSetProperty(Property property, double value) override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;
    TileKind Kind() const override { return TileKind::Move; }
    bool IsTeleporting() const override { return isTeleporting; }

    static Next GetNextPosition(const PlayContext& ctx, Vec2i from, Vec2i direction, int continuousBlackhole);

    bool IsFaster() const { return color == 1; }
    bool IsJustMoving() const { return isTeleporting; }
    float ArrowAlpha() const;

    SpriteRenderer* bodySprite = nullptr;
    SpriteRenderer* arrowSprite = nullptr;
    int color = 0;
    bool isTeleporting = false;
    void WriteState(StateFields& fields) const override;

private:
    void StopMoving();
    Task<> MoveTask(CancellationToken token);
    Task<float> Hide(float duration, CancellationToken token);
};

}  // namespace qv
