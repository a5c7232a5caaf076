#pragma once
// What a scene's objects share beyond the scene itself: the services of the
// session that owns the scene (the game layers derive their own context from
// this). Objects reach it through their scene, never through a process-wide
// variable, so several sessions can live in one process, each on its thread.
namespace qv {

class SceneContext {
public:
    SceneContext() = default;
    virtual ~SceneContext() = default;
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;
};

}  // namespace qv
