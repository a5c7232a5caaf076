#include "engine/runtime/engine.h"

#include <algorithm>
#include <atomic>

namespace qv {

namespace {
// Engines of several sessions are made on several threads at once.
std::atomic<uint64_t> lastSerial{0};
}  // namespace

Engine::Engine()
    : scheduler_(std::make_unique<TaskScheduler>()),
      schedulerScope_(std::make_unique<TaskScheduler::Scope>(*scheduler_)),
      physics_(std::make_unique<PhysicsWorld>()),
      scene_(std::make_unique<Scene>()),
      tweens_(std::make_unique<TweenManager>()) {
    scene_->SetPhysics(physics_.get());
    scene_->SetEngine(this);
    scheduler_->SetClock(&time_);
    serial_ = ++lastSerial;
}

Engine::~Engine() {
    // Pending tasks unwind first (they may touch scene objects), then tweens,
    // then the scene's objects leave the physics world, then the world goes.
    scheduler_->CancelAll();
    tweens_->KillAll();
    scene_.reset();
    tweens_.reset();
    physics_.reset();
    schedulerScope_.reset();
    scheduler_.reset();
}

Engine* Engine::Of(const SceneObject& object) noexcept {
    const Scene* scene = object.GetScene();
    return scene != nullptr ? scene->GetEngine() : nullptr;
}

int Engine::Frame(double realSeconds) {
    const int steps = time_.BeginFrame(realSeconds);
    const auto dt = static_cast<float>(time_.DeltaTime());
    scene_->RunFrame(dt);
    scheduler_->RunFrame(time_);
    tweens_->Update(dt, static_cast<float>(time_.UnscaledDeltaTime()));
    for (size_t i = 0; i < frameHooks_.size(); ++i)
        if (frameHooks_[i].run) frameHooks_[i].run(time_.DeltaTime());
    std::erase_if(frameHooks_, [](const FrameHook& h) { return !h.run; });
    for (int i = 0; i < steps; ++i) Step();
    scene_->FlushDestroyed();
    return steps;
}

void Engine::Step() {
    time_.BeginStep();
    const auto fixedDt = static_cast<float>(time_.FixedDeltaTime());
    scene_->RunStep(fixedDt);
    if (autoSimulation_) physics_->Step(fixedDt);
    for (size_t i = 0; i < postPhysics_.size(); ++i)
        if (postPhysics_[i].run) postPhysics_[i].run();
    std::erase_if(postPhysics_, [](const PostPhysicsHook& h) { return !h.run; });
    scheduler_->RunEndOfStep();
}

void Engine::RunHeadless(int iterations) {
    for (int i = 0; i < iterations; ++i) Frame(time_.FixedDeltaTime());
}

int Engine::AddPostPhysicsHook(std::function<void()> hook) {
    const int id = nextHookId_++;
    postPhysics_.push_back({id, std::move(hook)});
    return id;
}

// Removal only clears the hook; the list is compacted after its walk, so a
// hook may remove itself (or another) while the hooks run.
void Engine::RemovePostPhysicsHook(int id) {
    for (auto& h : postPhysics_)
        if (h.id == id) h.run = nullptr;
}

int Engine::AddFrameHook(std::function<void(double)> hook) {
    const int id = nextHookId_++;
    frameHooks_.push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& h : frameHooks_)
        if (h.id == id) h.run = nullptr;
}

}  // namespace qv
