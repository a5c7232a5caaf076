/*
 * Tests the engine's frame loop from outside: the order of its phases, a stopped clock, the
 * unwinding of tasks at shutdown and the repeatability of physics. The first two let a component,
 * a hook and a coroutine append to one shared journal and compare it with the expected sequence;
 * the last reduces ball positions to a hash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"

namespace qv {
namespace {

using Journal = std::vector<std::string>;

// Journals each frame and step update it receives. The journal is borrowed and must outlive the
// updates.
class Stepper : public Cloneable<Stepper> {
public:
    explicit Stepper(Journal* j) : journal(j) {
        ReceiveFrameUpdates();
        ReceiveStepUpdates();
    }
    void FrameUpdate(float) override { journal->push_back("frame"); }
    void StepUpdate(float) override { journal->push_back("step"); }
    Journal* journal;
};

TEST(Engine, FrameAndStepPhasesRunInOrder) {
    Engine engine;
    Journal j;
    engine.GetScene().CreateObject("o").AddComponent<Stepper>(&j);
    engine.AddPostPhysicsHook([&] { j.push_back("post-physics"); });
    auto waiter = [&]() -> Task<> {
        co_await Tasks::NextFrame();
        j.push_back("next-frame");
        // This wait begins in the frame phase, before the fixed steps, so it ends in the same
        // frame's step and one iteration is enough to finish the task.
        co_await Tasks::NextStep();
        j.push_back("end-of-step");
    };
    Task<> task = waiter();
    engine.RunHeadless(1);
    EXPECT_EQ(j, (Journal{"frame", "next-frame", "step", "post-physics", "end-of-step"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(engine.GetTime().StepCount(), 1);
    EXPECT_NEAR(engine.GetTime().RealTimeSinceStartup(), 0.02, 1e-12);
}

TEST(Engine, TimeScaleZeroStopsStepsButNotFrames) {
    Engine engine;
    Journal j;
    engine.GetScene().CreateObject("o").AddComponent<Stepper>(&j);
    // Real time still advances with each iteration, but scaled time does not, so no fixed step
    // falls due.
    engine.GetTime().SetTimeScale(0);
    engine.RunHeadless(3);
    EXPECT_EQ(j, (Journal{"frame", "frame", "frame"}));
}

TEST(Engine, PendingTasksUnwindAtShutdown) {
    bool unwound = false;
    {
        Engine engine;
        struct Guard {
            // Guard keeps its own pointer to the flag, which is declared outside the engine's
            // block and so is still valid when the engine's destructor cancels the task.
            bool* flag;
            ~Guard() { *flag = true; }
        };
        auto waiter = [&]() -> Task<> {
            Guard g{&unwound};
            while (true) co_await Tasks::NextStep();
        };
        // The loop has no end and the handle is dropped, so only cancellation can run the guard's
        // destructor.
        waiter().Forget();
        engine.RunHeadless(2);
        EXPECT_FALSE(unwound);
    }
    EXPECT_TRUE(unwound);
}

// A scene of dynamic circles bouncing on boxes gives bit-identical positions
// when stepped twice from scratch.
uint64_t BouncingSceneHash(int steps) {
    Engine engine;
    Scene& scene = engine.GetScene();
    for (int x = 0; x < 30; ++x) {
        SceneObject& box = scene.CreateObject("box");
        // Heights cycle through 0, 1 and 2, giving an uneven floor: x = 4 gives 28 % 3 = 1.
        box.SetLocalPosition(Vec2{static_cast<float>(x), static_cast<float>((x * 7) % 3)});
        box.AddComponent<BoxCollider>();
    }
    std::vector<RigidBody*> balls;
    for (int i = 0; i < 12; ++i) {
        SceneObject& ball = scene.CreateObject("ball");
        ball.SetLocalPosition(Vec2{1.3f + 2.1f * static_cast<float>(i), 6.0f + 0.37f * static_cast<float>(i)});
        auto& body = ball.AddComponent<RigidBody>(BodyType::Dynamic);
        auto& circle = ball.AddComponent<CircleCollider>();
        circle.SetRadius(0.2f);
        circle.SetBounciness(0.9f);
        // Sideways speeds run from -2 to 2; ball 7 gets 2 - 2 = 0.
        body.SetVelocity({static_cast<float>(i % 5) - 2.0f, 0.0f});
        balls.push_back(&body);
    }
    engine.RunHeadless(steps);
    uint64_t hash = 1469598103934665603ull;
    for (RigidBody* b : balls) {
        const Vec2 p = b->Position();
        for (float f : {p.x, p.y}) {
            uint32_t bits;
            // Hashing the bits rather than comparing values tells apart even 0.0 and -0.0.
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}

TEST(Engine, BouncingSceneIsDeterministic) {
    const uint64_t first = BouncingSceneHash(10000);
    const uint64_t second = BouncingSceneHash(10000);
    EXPECT_EQ(first, second);
    // One step fewer must change the hash, which shows that the balls are still moving and that
    // the hash notices it.
    EXPECT_NE(first, BouncingSceneHash(9999));
}

}  // namespace
}  // namespace qv
