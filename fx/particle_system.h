#pragma once
// A small particle system as data: one play emits `count` particles spread
// evenly over the emission window, each flying straight out along an evenly
// spaced direction of the emission arc (pulled by gravity when set) and
// fading between its start and end size and colour over its lifetime. Every
// value is a function of the time since the play began, so the result does not
// depend on how the frame time is cut into frames and involves no randomness.
//
// Particle positions are local to the effect object (y up before the object's
// rotation); the renderer places them with the object's transform.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

struct ParticleSettings {
    int count = 8;              // particles per play
    float duration = 0.0f;      // emission window in seconds; 0 emits them all at once
    float lifetime = 0.5f;      // seconds each particle lives
    float speed = 2.0f;         // cells per second
    float angle = 0.0f;         // centre of the emission arc, degrees from local up
    float spread = 360.0f;      // width of the arc in degrees (360 and more: a full circle)
    float gravity = 0.0f;       // cells per second squared, pulling towards local down
    float startSize = 0.2f;     // world units
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    std::string sprite;         // block atlas sprite of one particle
    int order = 0;              // sorting order among the scene's sprites
};

struct Particle {
    bool alive = false;
    Vec2 position;   // local to the effect object
    Vec2 velocity;   // cells per second, local
    float age = 0.0f;
    float size = 0.0f;
    Color color;
};

class ParticleSystem {
public:
    // Frame times summed in float fall a hair short of exact sums; a play
    // this close to its end counts as ended rather than lasting a frame more.
    static constexpr float EndTolerance = 1e-5f;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings);

    const ParticleSettings& Settings() const { return settings_; }
    void SetSettings(ParticleSettings settings);

    // Moves the system to `seconds` after its current time without playing it;
    // with `restart` it first goes back to time 0 with no particle out.
    void Simulate(float seconds, bool restart);
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    // When set, Update reports the frame in which a playing system stops.
    void SetReportStop(bool report) { reportStop_ = report; }
    bool ReportsStop() const { return reportStop_; }

    // Advances a playing system by `deltaTime`. Returns true in the frame in
    // which it stops (every particle has lived its lifetime) if it reports stops.
    bool Update(float deltaTime);

    float Time() const { return time_; }
    // Time from the start of a play to the death of its last particle.
    float TotalTime() const;
    // When particle `index` leaves the emitter, after the start of a play.
    float EmitTime(int index) const;
    // The direction particle `index` flies in (unit length, local).
    Vec2 EmitDirection(int index) const;

    // One entry per particle of a play (dead or not yet emitted ones included).
    const std::vector<Particle>& Particles() const { return particles_; }
    int AliveCount() const;

private:
    void Refresh();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    bool playing_ = false;
    bool reportStop_ = false;
};

}  // namespace qv
