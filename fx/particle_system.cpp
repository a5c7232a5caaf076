/*
 * Computes a play of particles from a single clock. Calls that move, start or stop a play change
 * the time or the playing flag, and Refresh then rebuilds motion, size and colour from that time.
 * No particle state carries over between refreshes, so jumping to a time matches stepping to it,
 * apart from float rounding.
 */
#include "fx/particle_system.h"

#include <algorithm>

#include "engine/math/vector_extensions.h"

namespace qv {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) { SetSettings(std::move(settings)); }

void ParticleSystem::SetSettings(ParticleSettings settings) {
    settings_ = std::move(settings);
    // A negative count would become a huge size in the cast below.
    settings_.count = std::max(settings_.count, 0);
    settings_.duration = std::max(settings_.duration, 0.0f);
    settings_.lifetime = std::max(settings_.lifetime, 0.0f);
    particles_.assign(static_cast<size_t>(settings_.count), Particle{});
    Refresh();
}

float ParticleSystem::EmitTime(int index) const {
    if (settings_.count <= 0) return 0.0f;
    // Dividing by count rather than count - 1 leaves a gap before the window closes: 4 particles
    // over 1 second leave at 0, 0.25, 0.5 and 0.75.
    return settings_.duration * static_cast<float>(index) / static_cast<float>(settings_.count);
}

float ParticleSystem::TotalTime() const {
    if (settings_.count <= 0) return 0.0f;
    return EmitTime(settings_.count - 1) + settings_.lifetime;
}

// With angle 0, four particles leave at 0, 90, 180 and 270 degrees for a full circle, but at
// -33.75, -11.25, 11.25 and 33.75 for a spread of 90.
Vec2 ParticleSystem::EmitDirection(int index) const {
    const float n = static_cast<float>(std::max(settings_.count, 1));
    const float i = static_cast<float>(index);
    float degrees = 0.0f;
    if (settings_.spread >= 360.0f) {
        // A full circle: the first particle flies along the arc's centre.
        degrees = settings_.angle + 360.0f * i / n;
    } else {
        // An arc: each particle takes the middle of its equal share.
        degrees = settings_.angle - settings_.spread * 0.5f + settings_.spread * (i + 0.5f) / n;
    }
    return VectorExtensions::AngleAxis(degrees, Vec2::Up());
}

void ParticleSystem::Simulate(float seconds, bool restart) {
    if (restart) {
        time_ = 0.0f;
        playing_ = false;
    }
    time_ += std::max(seconds, 0.0f);
    Refresh();
}

// The time is kept, so a finished system must be rewound with Simulate first, or the next Update
// ends it at once.
void ParticleSystem::Play() {
    playing_ = true;
    Refresh();
}

void ParticleSystem::Stop() {
    playing_ = false;
    // At the end time no particle is alive, and with playing_ off Update does not report this
    // stop.
    time_ = TotalTime();
    Refresh();
}

bool ParticleSystem::Update(float deltaTime) {
    if (!playing_) return false;
    time_ += std::max(deltaTime, 0.0f);
    Refresh();
    if (time_ + EndTolerance < TotalTime()) return false;
    time_ = TotalTime();
    Refresh();
    playing_ = false;
    return reportStop_;
}

void ParticleSystem::Refresh() {
    const float lifetime = settings_.lifetime;
    // Past the end of a play nothing is out, whatever float rounding left of
    // the last particle's life.
    const bool over = time_ + EndTolerance >= TotalTime();
    for (int i = 0; i < settings_.count; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        const float age = time_ - EmitTime(i);
        p.velocity = EmitDirection(i) * settings_.speed;
        p.alive = !over && age >= 0.0f && age < lifetime;
        p.age = std::clamp(age, 0.0f, lifetime);
        const float t = lifetime > 0.0f ? p.age / lifetime : 1.0f;
        const Vec2 fall{0.0f, -0.5f * settings_.gravity * p.age * p.age};
        p.position = p.velocity * p.age + fall;
        // Gravity is added only after the position has used the launch velocity. Flying up at
        // speed 3 with gravity 2, age 0.5 gives height 1.5 - 0.25 = 1.25 and velocity 2.
        p.velocity += Vec2{0.0f, -settings_.gravity * p.age};
        p.size = Lerp(settings_.startSize, settings_.endSize, t);
        p.color = Lerp(settings_.startColor, settings_.endColor, t);
    }
}

int ParticleSystem::AliveCount() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

}  // namespace qv
