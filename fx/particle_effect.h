#pragma once
// An effect that plays a particle system once and returns itself to its pool
// when the system stops. The system advances with the scaled frame time.
#include "fx/base_effect.h"
#include "fx/particle_system.h"

namespace qv {

class ParticleEffect : public Cloneable<ParticleEffect, BaseEffect> {
public:
    ParticleEffect();
    explicit ParticleEffect(ParticleSettings settings);

    ParticleSystem& GetParticleSystem() { return particleSystem_; }
    const ParticleSystem& GetParticleSystem() const { return particleSystem_; }

    // Restarts the system from time 0 and plays it.
    void Play() override;

    void OnCreated() override;
    void FrameUpdate(float deltaTime) override;

private:
    void OnParticleSystemStopped();

    ParticleSystem particleSystem_;
};

}  // namespace qv
