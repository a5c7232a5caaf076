#pragma once
// The magnet: a landing on it makes it look along its facing. A blue magnet
// pulls the first movable tile it sees up to itself; a red one pushes the
// first movable tile in front of it on to the next obstacle. Both route the
// moved tile through facing portals.
#include <vector>

#include "core/base_block.h"
#include "engine/task/task.h"

namespace qv {

class Portal;
class SpriteRenderer;

class Magnet : public Cloneable<Magnet, BaseBlock> {
public:
    enum class Color { Blue = 0, Red = 1 };
    static constexpr float MoveSpeed = 50.0f;  // cells per second
    static constexpr float RayLength = 45.0f;
    // A walk through portals that lead back into themselves stops after this many cells.
    static constexpr int MaxWalk = 256;

    struct Result {
        struct Path {
            Vec2 from;
            Vec2 to;
            Portal* portal = nullptr;
        };
        BaseTile* target = nullptr;
        std::vector<Path> path;
        void Clear() {
            target = nullptr;
            path.clear();
        }
    };

    Magnet() = default;
    Magnet(const Magnet& other) : Cloneable<Magnet, BaseBlock>(other), color(other.color) {}

    void OnCreated() override;
    void OnSetProperty(Property property, double value) override;
    void OnReset() override;
    void OnCollisionEnterPlayerTop(IBall& ball, Vec2 normal) override;

    // Fill `temp` with the tile to pull and the legs it travels (nearest leg last).
    void FindPullTarget(Vec2 from, Vec2i dir, Portal* firstPortal);
    // Fill `temp` with the tile to push and its legs; whether a target was found.
    bool FindPushTarget(Vec2 from, Vec2i dir, bool fromPortal, Portal* firstPortal, bool isBreak);
    // Moves the target along one leg at 50 cells per second (easing in on the last).
    Task<bool> MovePath(BaseTile& target, Result::Path leg, bool isLast);
    bool IsValidTarget(const BaseTile* tile) const;
    bool IsEmptyTile(const BaseTile* tile) const;

    Color MagnetColor() const { return color; }
    const Result& Current() const { return current; }
    const Result& Temp() const { return temp; }

    SpriteRenderer* arrowSprite = nullptr;
    Color color = Color::Blue;
    Result current;
    Result temp;
    void WriteState(StateFields& fields) const override;

private:
    Task<> MoveTask(Result data, bool pull, CancellationToken token);
    void UpdateArrow();
    int walked_ = 0;
};

}  // namespace qv
