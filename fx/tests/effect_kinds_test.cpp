/*
 * Drives the particle system and the clip animation by hand with chosen frame times, with no
 * engine or scene, so the expected numbers can be worked out exactly. Burst and Clip build the
 * common inputs, and each test changes just what it needs. The particle tests that run time first
 * call Simulate with zero and true, then Play, then Update. The animation tests add a clip, play
 * it and collect the fired event names through the sink passed to Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fx/effect_animation.h"
#include "fx/particle_system.h"

namespace qv {
namespace {

// With a duration of zero the four particles leave together at time 0. Size and alpha both run
// down to zero, which makes the half-life values plain: 0.2 and 0.5.
ParticleSettings Burst() {
    ParticleSettings s;
    s.count = 4;
    s.duration = 0.0f;
    s.lifetime = 1.0f;
    s.speed = 2.0f;
    s.angle = 0.0f;
    s.spread = 360.0f;
    s.startSize = 0.4f;
    s.endSize = 0.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {1, 0, 0, 0};
    return s;
}

TEST(ParticleSystem, DirectionsSpreadEvenlyOverTheArc) {
    struct Case {
        float angle, spread;
        int count;
        std::vector<Vec2> directions;
    };
    // Angles count counter-clockwise from up, and a partial arc is centred on the angle with each
    // particle in the middle of its share. For 180 and 90 with two particles, the arc starts at
    // 135 and the shares are 45 wide, giving 157.5 and 202.5. A full circle starts at the angle
    // itself instead.
    const Case cases[] = {
        {0.0f, 360.0f, 4, {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}},  // full circle from up, counter-clockwise
        {180.0f, 90.0f, 2, {{-0.38268343f, -0.92387953f}, {0.38268343f, -0.92387953f}}},  // 157.5 and 202.5
        {90.0f, 0.0f, 1, {{-1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ParticleSettings s = Burst();
        s.angle = c.angle;
        s.spread = c.spread;
        s.count = c.count;
        ParticleSystem system(s);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(system.EmitDirection(i).x, c.directions[static_cast<size_t>(i)].x, 1e-6f) << i;
            EXPECT_NEAR(system.EmitDirection(i).y, c.directions[static_cast<size_t>(i)].y, 1e-6f) << i;
        }
    }
}

TEST(ParticleSystem, StateFollowsTheTimeSincePlayNotTheFrames) {
    ParticleSettings s = Burst();
    s.gravity = 10.0f;
    ParticleSystem coarse(s), fine(s);
    coarse.Simulate(0.0f, true);
    coarse.Play();
    fine.Simulate(0.0f, true);
    fine.Play();
    // Both systems reach 0.5 s, one in two frames and one in five. Adding up gravity frame by
    // frame would make their falls differ, so the positions agree only when computed from the
    // elapsed time.
    coarse.Update(0.25f);
    coarse.Update(0.25f);
    for (int i = 0; i < 5; ++i) fine.Update(0.1f);
    ASSERT_EQ(coarse.Particles().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(coarse.Particles()[i].position.x, fine.Particles()[i].position.x, 1e-5f);
        EXPECT_NEAR(coarse.Particles()[i].position.y, fine.Particles()[i].position.y, 1e-5f);
    }
    // Half-way through its life: up particle at speed 2 for 0.5 s less the fall 0.5 * 10 * 0.25.
    const Particle& up = coarse.Particles()[0];
    EXPECT_TRUE(up.alive);
    EXPECT_NEAR(up.position.y, 1.0f - 1.25f, 1e-5f);
    EXPECT_NEAR(up.size, 0.2f, 1e-6f);
    EXPECT_NEAR(up.color.a, 0.5f, 1e-6f);
}

TEST(ParticleSystem, EmissionWindowStaggersParticlesAndStopIsReportedOnce) {
    ParticleSettings s = Burst();
    s.duration = 0.4f;  // particles leave at 0, 0.1, 0.2, 0.3
    ParticleSystem system(s);
    system.SetReportStop(true);
    // The last particle leaves at 0.3 and lives 1 s, so the total is 1.3 and not duration plus
    // lifetime, 1.4.
    EXPECT_FLOAT_EQ(system.TotalTime(), 1.3f);
    system.Simulate(0.0f, true);
    system.Play();
    // At 0.15 the particles of 0 and 0.1 are out and the one of 0.2 is still to come.
    system.Update(0.15f);
    EXPECT_EQ(system.AliveCount(), 2);
    int stops = 0;
    int frames = 0;
    // The frame cap keeps a system that fails to stop from hanging the test.
    while (system.IsPlaying() && frames < 1000) {
        stops += system.Update(0.05f) ? 1 : 0;
        ++frames;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(system.AliveCount(), 0);
    EXPECT_NEAR(system.Time(), 1.3f, 0.05f);
    EXPECT_FALSE(system.Update(0.05f)) << "a stopped system reports nothing more";

    // Restarting puts it back at its start; without report it stops silently.
    system.SetReportStop(false);
    system.Simulate(0.0f, true);
    system.Play();
    // Back at time 0, just the first particle has left.
    EXPECT_EQ(system.AliveCount(), 1);
    EXPECT_FALSE(system.Update(5.0f));
    EXPECT_FALSE(system.IsPlaying());
}

// Events are added out of time order and one of them twice, so a clip built here also exercises
// the sorting and the dropping of duplicates. Each key holds time, scale, rotation and alpha.
AnimationClip Clip(float length) {
    AnimationClip clip;
    clip.name = "Pop";
    clip.length = length;
    clip.keys = {{0.0f, 0.5f, 0.0f, 1.0f}, {length, 1.5f, 90.0f, 0.0f}};
    clip.AddEvent({0.1f, "Middle", "Pop"});
    clip.AddEvent({0.0f, "Start", "Pop"});
    clip.AddEvent({length, "End", "Pop"});
    clip.AddEvent({0.1f, "Middle", "Pop"});  // the same event once only
    return clip;
}

std::vector<std::string> Advance(EffectAnimation& animation, const std::vector<float>& frames) {
    std::vector<std::string> fired;
    for (float dt : frames) {
        animation.Update(dt, [&](const AnimationEvent& e) {
            fired.push_back(e.functionName);
            return true;
        });
    }
    return fired;
}

TEST(EffectAnimation, EventsFireOnceInTimeOrderWhateverTheFrames) {
    using Names = std::vector<std::string>;
    struct Case {
        float length;
        std::vector<float> frames;
        Names fired;
    };
    // Seven frames of 0.05 make 0.35, so rounding in the sum cannot leave the end at 0.3
    // unreached.
    const Case cases[] = {
        {0.3f, {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, {"Start", "Middle", "End"}},
        {0.3f, {1.0f}, {"Start", "Middle", "End"}},                // one frame past everything
        {0.3f, {0.1f, 0.1f}, {"Start", "Middle"}},                 // the end not reached yet
        {0.0f, {0.02f}, {"Start", "End"}},                         // a clip of no length (Middle lies past it)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames.size());
        EffectAnimation animation;
        animation.AddClip(Clip(c.length));
        ASSERT_EQ(animation.CurrentClip()->events.size(), 3u);
        animation.Rewind();
        ASSERT_TRUE(animation.Play());
        EXPECT_EQ(Advance(animation, c.frames), c.fired);
    }
}

TEST(EffectAnimation, PoseInterpolatesAndRewindReplays) {
    EffectAnimation animation;
    animation.AddClip(Clip(0.4f));
    EXPECT_FALSE(EffectAnimation().Play()) << "no clip to play";
    animation.Play();
    Advance(animation, {0.1f});
    // 0.1 of 0.4 s is a quarter of the way: scale 0.5 + 0.25, rotation 90 / 4, alpha 1 - 0.25.
    EXPECT_NEAR(animation.Pose().scale, 0.75f, 1e-6f);
    EXPECT_NEAR(animation.Pose().rotation, 22.5f, 1e-5f);
    EXPECT_NEAR(animation.Pose().alpha, 0.75f, 1e-6f);
    Advance(animation, {1.0f});
    EXPECT_FALSE(animation.IsPlaying());
    // The frame overshoots the clip, and the pose holds at the last key.
    EXPECT_FLOAT_EQ(animation.Pose().scale, 1.5f);
    EXPECT_TRUE(Advance(animation, {0.1f}).empty()) << "a finished clip stays quiet";

    animation.Rewind();
    animation.Play();
    EXPECT_EQ(Advance(animation, {0.5f}), (std::vector<std::string>{"Start", "Middle", "End"}));
}

TEST(EffectAnimation, ASinkThatGoesAwayStopsTheFramesRemainingEvents) {
    EffectAnimation animation;
    animation.AddClip(Clip(0.3f));
    animation.Play();
    std::vector<std::string> fired;
    // One frame passes the three events, but a sink that returns false ends the delivery at once,
    // so Middle and End are dropped.
    animation.Update(1.0f, [&](const AnimationEvent& e) {
        fired.push_back(e.functionName);
        return e.functionName != "Start";
    });
    EXPECT_EQ(fired, (std::vector<std::string>{"Start"}));
}

}  // namespace
}  // namespace qv
