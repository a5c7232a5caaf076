#pragma once
// One running instance of the platform: the clock, the task scheduler, the
// scene with its physics world, and the tweens, driven by the frame loop.
//
// A frame (Frame): the clock starts the frame and decides how many fixed
// steps it runs; the scene runs first-frame hooks and frame updates; frame
// waits (next frame, delays, wait-until) resume; tweens advance. Then, for
// each fixed step: step updates of components (the simulator, the input
// drain), the physics step with its contact events, the post-physics hooks
// (the contact dispatcher registers one), and the end-of-step waits in the
// order they began. Objects destroyed during the frame are freed last.
//
// Headless runs (tests, CLI, server) call RunHeadless: each iteration is one
// frame of exactly one fixed step of time, which runs exactly one step, and
// real time advances by the same amount, so a run is a pure function of its
// inputs.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/task/scheduler.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"

namespace qv {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that runs an object's scene; null for an object outside
    // every engine's scene (a template).
    static Engine* Of(const SceneObject& object) noexcept;
    // Unique among the engines of this process (addresses may repeat).
    uint64_t Serial() const noexcept { return serial_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    TaskScheduler& Scheduler() { return *scheduler_; }
    Scene& GetScene() { return *scene_; }
    PhysicsWorld& Physics() { return *physics_; }
    TweenManager& Tweens() { return *tweens_; }

    // One frame of `realSeconds`; returns the number of fixed steps it ran.
    int Frame(double realSeconds);
    // `iterations` headless frames of one fixed step each.
    void RunHeadless(int iterations);

    // When off, fixed steps still run their component code and waits but the
    // physics world does not move (the editor uses this while editing).
    bool AutoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }

    // Runs after every physics step, before the end-of-step waits, in the
    // order added. Returns an id for RemovePostPhysicsHook.
    int AddPostPhysicsHook(std::function<void()> hook);
    void RemovePostPhysicsHook(int id);

    // Runs every frame after the frame work and before the fixed steps, in
    // the order added (presentation and input collection attach here).
    int AddFrameHook(std::function<void(double deltaTime)> hook);
    void RemoveFrameHook(int id);

private:
    struct PostPhysicsHook {
        int id;
        std::function<void()> run;
    };
    struct FrameHook {
        int id;
        std::function<void(double)> run;
    };

    void Step();

    Time time_;
    std::unique_ptr<TaskScheduler> scheduler_;
    std::unique_ptr<TaskScheduler::Scope> schedulerScope_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<PostPhysicsHook> postPhysics_;
    std::vector<FrameHook> frameHooks_;
    int nextHookId_ = 1;
    bool autoSimulation_ = true;
    uint64_t serial_ = 0;
};

}  // namespace qv
