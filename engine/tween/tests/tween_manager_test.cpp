/*
 * Steps a TweenManager with chosen frame times and checks the property values, callback order and
 * counts that come out. Most tests use a fixture holding one manager and one float; Google Test
 * builds it anew for each test, so the list starts empty and the float at 0. A test creates
 * tweens, calls Frames or Update, then reads the property and the Tween handle. Callbacks capture
 * test locals by reference; this works because the manager runs no callback when it is destroyed
 * after the test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace qv {
namespace {

constexpr float Frame = 0.02f;

// A float property with a tween manager, stepped in whole frames.
class Tweens : public ::testing::Test {
protected:
    // Tweens made here all write the same float, so when several run in one update, the last one
    // created decides what the test reads.
    Tween ToValue(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Scaled and unscaled time are equal here, so telling the two clocks apart takes a direct call
    // to Update.
    void Frames(int count, float dt = Frame) {
        for (int i = 0; i < count; ++i) tweens.Update(dt, dt);
    }

    TweenManager tweens;
    float value = 0.0f;
};

// Listed by hand: an ease is exercised only if it appears here.
const Ease AllEases[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                         Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                         Ease::InCirc,    Ease::OutCirc,   Ease::InOutCirc, Ease::InExpo,    Ease::OutExpo,
                         Ease::InOutExpo, Ease::InBack,    Ease::OutBack,   Ease::InOutBack};

TEST_F(Tweens, EveryEaseStartsAfterItsDelayAndEndsOnTheExactValue) {
    for (Ease ease : AllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        value = 0.1f;
        // Counts the calls while completedAtFrame keeps the frame of the last one, so both a
        // repeated and a late completion would show.
        int completed = 0;
        int completedAtFrame = -1;
        int frame = 0;
        // 0.1 s of delay and 0.3 s of play at 0.02 s frames: the delay ends in
        // frame 5 and the tween in frame 20, although 0.02 is not exact in binary.
        Tween t = ToValue(0.7f, 0.3f).SetEase(ease).SetDelay(0.1f).OnComplete([&] {
            ++completed;
            completedAtFrame = frame;
        });
        // Leaves frame at 5, the number of the single step that follows the reset of value.
        for (frame = 1; frame <= 4; ++frame) Frames(1);
        value = 0.1f;  // the start value is read when the delay ends
        // The delay ends within the tolerance, which makes the leftover time a tiny negative
        // number. ApplyAt clamps it to fraction 0, so the exact start value is written.
        Frames(1);
        EXPECT_EQ(value, 0.1f);
        // Runs five frames past the end, so a second completion or a late write to value would be
        // caught.
        for (frame = 6; frame <= 25; ++frame) Frames(1);
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedAtFrame, 20);
        EXPECT_FALSE(t.IsActive());
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, VectorAndColourValuesInterpolatePerComponent) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 2, 3};
    Color c{1, 0, 0, 0};
    // The getter's return type and the end value select the To overload, one for each vector or
    // colour type.
    tweens.To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1.0f);
    tweens.To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 2, 7}, 1.0f);
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 0.75f}, 1.0f);
    // A quarter is exact in binary, so the comparisons can be exact. For example, the y of v2 goes
    // from 0 to -4 and reads 0 - 4 * 0.25 = -1.
    Frames(1, 0.25f);
    EXPECT_EQ(v2, (Vec2{0.5f, -1.0f}));
    EXPECT_EQ(v3, (Vec3{1.5f, 2.0f, 4.0f}));
    EXPECT_EQ(c, (Color{0.75f, 0, 0.25f, 0.1875f}));
    Frames(3, 0.25f);
    EXPECT_EQ(v2, (Vec2{2, -4}));
    EXPECT_EQ(v3, (Vec3{3, 2, 7}));
    EXPECT_EQ(c, (Color{0, 0, 1, 0.75f}));
}

// One row of the loop table: the first fields set up the tween and its frames, while value, active
// and completedLoops are what must be seen after the last frame.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float dt;
    int frames;
    float value;
    bool active;
    int completedLoops;
};

TEST_F(Tweens, LoopsCarryTheOvershootOfEachFrame) {
    // A linear tween 0 -> 1 over 1 s.
    const LoopCase cases[] = {
        {"restart twice, mid second loop", 2, LoopType::Restart, 0.25f, 5, 0.25f, true, 1},
        {"restart twice, done", 2, LoopType::Restart, 0.25f, 8, 1.0f, false, 0},
        {"yoyo twice, coming back", 2, LoopType::Yoyo, 0.25f, 5, 0.75f, true, 1},
        {"yoyo twice ends on the start", 2, LoopType::Yoyo, 0.25f, 8, 0.0f, false, 0},
        {"yoyo three times ends on the end", 3, LoopType::Yoyo, 0.25f, 12, 1.0f, false, 0},
        {"incremental, third loop", 3, LoopType::Incremental, 0.25f, 10, 2.5f, true, 2},
        {"incremental, done", 3, LoopType::Incremental, 0.25f, 12, 3.0f, false, 0},
        {"endless restart", -1, LoopType::Restart, 0.25f, 41, 0.25f, true, 10},
        // 1.2 s in 0.3 s frames: 0.2 s into the backward loop.
        {"endless yoyo, frame across the turn", -1, LoopType::Yoyo, 0.3f, 4, 0.8f, true, 1},
        // 30 s in 0.3 s frames: dropping the overshoot would make it 50 loops.
        {"endless restart stays in step", -1, LoopType::Restart, 0.3f, 100, 0.0f, true, 30},
        {"loop count 0 plays once", 0, LoopType::Restart, 0.25f, 4, 1.0f, false, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the tween of the previous row, which may be endless and would otherwise go on
        // writing to value.
        tweens.KillAll();
        value = 0.0f;
        Tween t = ToValue(1.0f, 1.0f).SetLoops(c.loops, c.type);
        // For the incremental row, 10 frames of 0.25 s make 2.5 s: two loops are taken off, 0.5 s
        // remains, and the value is 2 whole steps plus 0.5.
        Frames(c.frames, c.dt);
        // Needs a margin because 0.3 is not exact in binary: 100 such frames end about 1e-6 s past
        // the 30th loop.
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(t.IsActive(), c.active);
        // Finished rows expect 0, since a handle to an ended tween no longer reports the count its
        // core reached.
        EXPECT_EQ(t.CompletedLoops(), c.completedLoops);
    }
}

TEST_F(Tweens, FrameTimesInexactInBinaryDoNotDriftTheLoops) {
    // 0.5 s loops at 0.02 s frames for 20 s: exactly 40 loops, back at the start.
    Tween t = ToValue(1.0f, 0.5f).SetLoops(-1);
    // Each loop of 25 frames ends about 1e-8 s short and carries that shortfall on. After 40 loops
    // it is about 4.5e-7 s, still inside the 1e-5 tolerance, so the last loop counts.
    Frames(1000);
    EXPECT_EQ(t.CompletedLoops(), 40);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST_F(Tweens, CompleteJumpsToTheFinalValueOfItsLoops) {
    int completed = 0;
    int killed = 0;
    Tween t = ToValue(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; }).OnKill([&] {
        ++killed;
    });
    Frames(5, 0.25f);  // backwards in the second loop
    t.Complete();
    // Loop index 1 is odd and runs backwards under Yoyo, so the end of the current loop is the
    // start value.
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    // OnKill follows OnComplete on completion too, so one call to Complete raises both counters.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());

    value = 5.0f;
    Tween incremental = ToValue(1.0f, 1.0f).SetRelative().SetLoops(3, LoopType::Incremental).SetDelay(10.0f);
    incremental.Complete();  // before it started: reads the start value now
    // The relative end is 5 + 1 = 6, a step of 1. The last of three loops has index 2, which adds
    // two more steps: 6 + 2 = 8.
    EXPECT_EQ(value, 8.0f);
}

TEST_F(Tweens, RelativeAndFrom) {
    value = 2.0f;
    ToValue(3.0f, 1.0f).SetRelative();
    // One frame as long as the tween reaches the end at once and writes 2 + 3 = 5.
    Frames(1, 1.0f);
    EXPECT_EQ(value, 5.0f);

    value = 1.0f;
    // Reads the current 1 as the end and marks the values as captured, so the first update does
    // not read the start again from the property.
    Tween from = ToValue(0.0f, 1.0f).From();
    EXPECT_EQ(value, 0.0f);  // jumps to the given value at once
    Frames(1, 0.5f);
    EXPECT_EQ(value, 0.5f);
    Frames(1, 0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(from.IsActive());
}

TEST_F(Tweens, RealTimeTweensRunWhileScaledTimeStands) {
    float realValue = 0.0f;
    tweens.To([&] { return realValue; }, [&](float v) { realValue = v; }, 1.0f, 1.0f).SetRealTime();
    ToValue(1.0f, 1.0f);
    int realCalls = 0;
    int scaledCalls = 0;
    tweens.DelayedCall(0.5f, [&] { ++realCalls; }, true);
    tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
    // Three updates give 0.75 s of real time and none of scaled time. The real-time call passes
    // its 0.5 s in the second update and is gone by the third.
    for (int i = 0; i < 3; ++i) tweens.Update(0.0f, 0.25f);
    EXPECT_EQ(realValue, 0.75f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    // Now only scaled time moves, which brings the other tween halfway and fires the other call.
    tweens.Update(0.5f, 0.0f);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(Tweens, DelayedCallFiresOnceInTheRightFrame) {
    std::vector<int> firedAt;
    int frame = 0;
    tweens.DelayedCall(0.1f, [&] { firedAt.push_back(frame); });
    // The added 100 tells the two calls apart: 101 means this one fired in frame 1.
    tweens.DelayedCall(0.0f, [&] { firedAt.push_back(100 + frame); });
    for (frame = 1; frame <= 20; ++frame) Frames(1);
    // The order is that of firing, not of creation.
    EXPECT_EQ(firedAt, (std::vector<int>{101, 5}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, ZeroDurationCompletesInTheFirstUpdateEvenAtTimeScaleZero) {
    int completed = 0;
    // Endless loops of no length could never be used up by subtracting the duration, so Advance
    // finishes such a tween before its loop step, after a single pass.
    Tween t = ToValue(4.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0.0f);  // nothing happens before the update
    tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, KillByTarget) {
    int targetA = 0;
    int targetB = 0;
    std::vector<std::string> calls;
    // Only the address of the target serves as key. The name is captured as a pointer, which stays
    // valid because the callers pass string literals.
    auto add = [&](const char* name, int* target) {
        ToValue(1.0f, 1.0f)
            .SetTarget(target)
            .OnComplete([&calls, name] { calls.push_back(std::string(name) + ":complete"); })
            .OnKill([&calls, name] { calls.push_back(std::string(name) + ":kill"); });
    };
    add("a1", &targetA);
    add("b", &targetB);
    add("a2", &targetA);
    ToValue(1.0f, 1.0f);  // no target
    Frames(1, 0.25f);
    EXPECT_TRUE(tweens.IsTweening(&targetA));
    EXPECT_EQ(tweens.Kill(&targetA), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:kill", "a2:kill"}));
    EXPECT_FALSE(tweens.IsTweening(&targetA));
    // The matches have already ended, so a second kill finds nothing to count.
    EXPECT_EQ(tweens.Kill(&targetA), 0);
    // The tween without a target also stores a null key, yet it must survive this call.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    EXPECT_EQ(tweens.ActiveCount(), 2);

    calls.clear();
    EXPECT_EQ(tweens.Kill(&targetB, true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:complete", "b:kill"}));
    // Completing writes the end value before OnComplete runs, while the plain kill above left the
    // property alone.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, PlaysOutInCreationOrderAndEndsWithKillAfterComplete) {
    std::vector<std::string> calls;
    for (const char* name : {"first", "second", "third"}) {
        ToValue(1.0f, 0.5f)
            .OnUpdate([&calls, name] { calls.push_back(std::string(name) + ":update"); })
            .OnComplete([&calls, name] { calls.push_back(std::string(name) + ":complete"); })
            .OnKill([&calls, name] { calls.push_back(std::string(name) + ":kill"); });
    }
    // Two frames fill the 0.5 s. In the second, each tween runs its update, complete and kill
    // callbacks before the next tween is advanced.
    Frames(1, 0.25f);
    Frames(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:update", "second:update", "third:update", "first:update",
                                               "first:complete", "first:kill", "second:update", "second:complete",
                                               "second:kill", "third:update", "third:complete", "third:kill"}));
}

TEST_F(Tweens, CallbacksMayStartAndKillTweensDuringUpdate) {
    float other = 0.0f;
    int selfKills = 0;
    int lateUpdates = 0;
    int started = 0;
    // Both handles are captured by reference and assigned before the first update, so the
    // callbacks see the finished handles.
    Tween late;
    Tween self;
    // The first tween kills the third and itself, and starts a batch of new
    // tweens (enough to move the manager's list) that wait for the next frame.
    self = ToValue(1.0f, 1.0f)
               .OnUpdate([&] {
                   // The third tween is still ahead in the walk, which finds it dead and skips it,
                   // so its OnUpdate never runs.
                   late.Kill();
                   for (int i = 0; i < 64; ++i) {
                       tweens.To([&] { return other; }, [&](float v) {
                           other = v;
                           ++started;
                       }, 1.0f, 1.0f);
                   }
                   // The running callback has been moved out of its slot, so ending its own tween
                   // does not destroy it in mid-call.
                   self.Kill();
               })
               .OnKill([&] { ++selfKills; });
    ToValue(1.0f, 1.0f).OnUpdate([&] { EXPECT_FALSE(self.IsActive()); });
    late = ToValue(1.0f, 1.0f).OnUpdate([&] { ++lateUpdates; });
    Frames(1, 0.25f);
    EXPECT_EQ(selfKills, 1);
    EXPECT_EQ(lateUpdates, 0);
    EXPECT_EQ(started, 0);
    // Three tweens less the two killed, plus the 64 new ones.
    EXPECT_EQ(tweens.ActiveCount(), 65);
    Frames(1, 0.25f);
    EXPECT_EQ(started, 64);
}

TEST_F(Tweens, CompletingFromInsideItsOwnCallbacks) {
    int updates = 0;
    int completes = 0;
    Tween t;
    t = ToValue(10.0f, 1.0f)
            .OnUpdate([&] {
                ++updates;
                // Finish finds the update slot empty because this callback was moved out of it, so
                // OnUpdate is not entered again and updates stays at 1.
                t.Complete();
            })
            .OnComplete([&] {
                ++completes;
                // The tween itself is already marked dead here, so it is not killed a second time.
                // The outer walk keeps the list from being compacted.
                tweens.KillAll();  // ends everything else, from inside a walk
                tweens.DelayedCall(0.0f, [&] { ++completes; });
            });
    ToValue(10.0f, 1.0f);
    Frames(1, 0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // the delayed call
    Frames(1, 0.25f);
    EXPECT_EQ(completes, 2);
}

TEST_F(Tweens, PauseHoldsTheTween) {
    Tween t = ToValue(1.0f, 1.0f);
    Frames(1, 0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // These 0.5 s are not counted: the position stays at 0.25 s and play resumes from there.
    Frames(2, 0.25f);
    EXPECT_EQ(value, 0.25f);
    t.Play();
    Frames(1, 0.25f);
    EXPECT_EQ(value, 0.5f);
}

// Uses no fixture because the manager has to be destroyed in the middle of the test.
TEST(TweenHandle, DeadHandlesDoNothing) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    // Setters return the handle even when it refers to nothing, so the chain runs through to Kill.
    empty.SetEase(Ease::OutBack).SetLoops(3).Kill();

    float value = 0.0f;
    int calls = 0;
    Tween kept;
    {
        TweenManager tweens;
        kept = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
        // The frame is longer than the tween, which therefore completes in this single update.
        tweens.Update(1.0f, 1.0f);
        EXPECT_EQ(value, 1.0f);
        EXPECT_FALSE(kept.IsActive());
        // Settings and callbacks given to an ended tween are dropped.
        kept.OnComplete([&] { ++calls; }).SetDelay(1.0f);
        kept.Complete();
        // A value other than the end, so any later write by the second tween would show in the
        // last check.
        value = 0.5f;
        kept = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).OnKill([&] { ++calls; });
    }
    // The manager is gone: its tweens ended without callbacks.
    EXPECT_FALSE(kept.IsActive());
    // Would jump to 1 and run OnKill if the tween could still be reached.
    kept.Kill(true);
    kept.Play();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace qv
