#pragma once
// The shadow ball: a second ball spawned by the Shadow ability. It moves and
// bounces like the ball and tiles treat it like the ball, but abilities it
// picks up go to the real ball, and its death only removes it. A registered
// extra object of the simulator.
#include "ball/player.h"

namespace qv {

class PlayerShadow : public Cloneable<PlayerShadow, Player> {
public:
    static constexpr const char* ClassName = "ShadowPlayer";
    static constexpr float Alpha = 0.5f;

    Player* Owner() const { return owner_; }

    void OnObtain() override;
    void OnRelease() override;
    void Die() override;
    // Hide applies to the shadow itself; every other ability to the owner.
    void AddAbility(int32_t ability) override;
    void RemoveAbility(int32_t ability) override;
    bool HasAbility(int32_t ability) const override;

private:
    Player* owner_ = nullptr;
};

}  // namespace qv
