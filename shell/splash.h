#pragma once
// The splash: what the player sees while the game starts, and the task that
// brings the interface up once the start-up loads are in. On its first
// frame it waits one frame, then until the loads have run (Init::IsDone),
// builds the main interface on top of itself, waits for the effect pools to
// hold their first instances, fits the cameras to the screen, marks itself
// done and removes the splash's own objects.
//
// When a load the game cannot play without failed (the object catalogue,
// the world list, the effect templates), the splash does not wait for ever:
// it turns into the error screen, which names what is missing, says where
// the log is, and offers to quit.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace qv {

class FxContext;
class Init;
class SceneObject;
class SpriteAtlas;

class Splash : public Cloneable<Splash> {
public:
    struct Plan {
        Init* init = nullptr;
        // Builds the main interface; false (with the reason) when it cannot.
        std::function<bool(std::string& error)> buildMain;
        // The session whose effect pools are warmed up (null: none).
        FxContext* effects = nullptr;
        std::function<void()> fitCameras;
        // Where the error screen tells the player to look.
        std::string logHint;
        std::function<void()> quit;
    };

    Splash() = default;
    Splash(const Splash& other) : Cloneable<Splash>(other) {}

    void SetPlan(Plan plan) { plan_ = std::move(plan); }
    // Objects removed once the interface is up (the splash's own art).
    std::vector<SceneObject*>& DestroyTargets() { return destroyTargets_; }

    bool IsDone() const { return done_; }
    // Start-up failed; the error screen shows.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    Task<> Run();
    void ShowError(std::string reason);

    Plan plan_;
    std::vector<SceneObject*> destroyTargets_;
    CancellationSource cancel_;
    bool done_ = false;
    std::string error_;
};

// The splash's art under `parent` (a canvas control stretched over it): the
// game's name and a turning loading icon. Returns the splash component.
Splash& BuildSplash(SceneObject& parent, const SpriteAtlas* uiAtlas);

}  // namespace qv
