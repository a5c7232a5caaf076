/*
 * Play rewinds a particle system before starting it, since starting alone keeps the old time, and
 * a reported stop releases the effect.
 */
#include "fx/particle_effect.h"

namespace qv {

ParticleEffect::ParticleEffect() { ReceiveFrameUpdates(); }

ParticleEffect::ParticleEffect(ParticleSettings settings) : particleSystem_(std::move(settings)) {
    ReceiveFrameUpdates();
}

// Without this, Update returns false even at the end and FrameUpdate would not release the effect.
void ParticleEffect::OnCreated() { particleSystem_.SetReportStop(true); }

void ParticleEffect::Play() {
    particleSystem_.Simulate(0.0f, true);
    particleSystem_.Play();
}

void ParticleEffect::FrameUpdate(float deltaTime) {
    if (particleSystem_.Update(deltaTime)) OnParticleSystemStopped();
}

void ParticleEffect::OnParticleSystemStopped() { Release(); }

}  // namespace qv
