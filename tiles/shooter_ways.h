#pragma once
// The rotating launcher: any contact catches the ball and holds it hidden at
// the launcher's centre while the arrow steps clockwise (four ways every
// 0.25 s, eight ways every 0.2 s); the player's press fires the ball along
// the arrow unless that face is walled.
#include "ball/iholdable.h"
#include "core/base_block.h"
#include "engine/task/task.h"

namespace qv {

class SpriteRenderer;

class ShooterWays : public Cloneable<ShooterWays, BaseBlock>, public IHoldable {
public:
    static constexpr int32_t FourWaysID = 405;
    static constexpr float Duration = 0.25f;
    static constexpr float EightWaysDuration = 0.2f;

    ShooterWays() = default;
    ShooterWays(const ShooterWays& other)
        : Cloneable<ShooterWays, BaseBlock>(other), IHoldable(), ways(other.ways) {}

    void OnCreated() override;
    void OnSetId(int32_t id) override;
    void OnReset() override;
    void OnCollisionEnterPlayer(IBall& ball, CollisionDirection direction, Vec2 normal) override;
    TileKind Kind() const override { return TileKind::ShooterWays; }

    // IHoldable
    bool IsItemHolder() const override { return false; }
    Vec2 Position() const override { return BaseBlock::Position(); }
    bool CanAction(Player& ball, int32_t direction) override;
    void DoAction(Player& ball, int32_t direction) override;

    // One clockwise step of the aim, with the arrow shown and a "Beep".
    void Next();
    int Ways() const { return ways; }
    bool ArrowShown() const;

    SpriteRenderer* eightWaysSprite = nullptr;
    SpriteRenderer* arrowSprite = nullptr;
    int ways = 4;
    void WriteState(StateFields& fields) const override;

private:
    Task<> Aim(CancellationToken token);
    void ShowArrow(bool shown);
};

}  // namespace qv
