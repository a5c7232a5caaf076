#pragma once
// The wall dagger: it sits on the face of the wall block behind it and runs
// around that wall's outline at its speed, clockwise or counter-clockwise,
// killing the ball it touches. The outline (the wall's corners in travel
// order) is found once per loaded level by following the wall.
#include <array>
#include <vector>

#include "core/base_tile.h"

namespace qv {

class PathRenderer;
class SpriteRenderer;

class WallDagger : public Cloneable<WallDagger, BaseTile> {
public:
    static constexpr int MaxSearch = 1024;
    static constexpr float CornerDistance = 0.7071f;

    WallDagger() = default;
    WallDagger(const WallDagger& other) : Cloneable<WallDagger, BaseTile>(other) {}

    void OnCreated() override;
    void OnObtain() override;
    void OnRelease() override;
    void OnReset() override;
    void OnSetDirection() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnFixedUpdate(float deltaTime) override;
    void OnTriggerEnterPlayer(IBall& ball) override;

    // The wall outline from the dagger's cell (the corners in travel order).
    void FindPaht();
    void FindPath(Vec2i pos, Vec2i dir, Vec2i originPos, Vec2i originDirection);

    const std::array<int, 4> FindPathDirectinoOrder{-90, 0, 90, 180};
    SpriteRenderer* sprite = nullptr;
    float speed = 0.0f;
    std::vector<Vec2> path;
    PathRenderer* pathRenderer = nullptr;
    int loopCount = 0;
    size_t pathIndex = 0;
    SceneObject* spriteTransform = nullptr;
    bool ccw = false;
    void WriteState(StateFields& fields) const override;

private:
    void ReleasePathRenderer();
    void TurnSprite(Vec2i dir);
};

}  // namespace qv
