#pragma once
// The rock spawner: after its delay it fades in over half a second and drops
// a rock at its own position, then one every interval, fading in before each;
// it owns at most ten rocks (the oldest breaks to make room).
#include "core/base_parent_block.h"
#include "engine/task/task.h"
#include "tiles/asteroid_child.h"

namespace qv {

class SpriteRenderer;

class Asteroid : public Cloneable<Asteroid, BaseParentBlock<AsteroidChild>> {
public:
    static constexpr float AlphaDuration = 0.5f;
    static constexpr size_t MaxRocks = 10;

    void OnCreated() override;
    void OnObtain() override;
    void OnReset() override;
    void OnStart() override;

    AsteroidChild& Spawn();

    SpriteRenderer* spriteRenderer = nullptr;
    void WriteState(StateFields& fields) const override;

private:
    Task<> SpawnTask(CancellationToken token);
    Task<float> FadeWait(float duration, CancellationToken token);
    void SetAlpha(float alpha);
};

}  // namespace qv
