#pragma once
// The effect and sound side of a session: the effect pools of its scene and
// the scene's audio object. The play context of a session derives from it;
// effects and cues are asked for through the context of the asking object's
// scene, so two sessions never share a pool or a play list.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/base_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_context.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_set.h"
#include "fx/base_effect.h"
#include "fx/fx_event_sink.h"

namespace qv {

class Audio;
class Component;

class FxContext : public SceneContext {
public:
    // The effect templates and one pool per template of this session.
    struct EffectState {
        TemplateSet templates;
        std::map<std::string, std::unique_ptr<BasePool<BaseEffect>>, std::less<>> pools;
        bool enabled = true;
        std::function<bool()> enabledSource;
    };

    explicit FxContext(Scene& scene);
    ~FxContext() override;

    Scene& GetScene() const { return *scene_; }
    EffectState& Effects() { return effects_; }
    const EffectState& Effects() const { return effects_; }

    // The scene's live audio object (the one created last), or null.
    Audio* GetAudio() const { return audio_; }
    void SetAudio(Audio* audio) { audio_ = audio; }

    // The observer told of every effect shown and cue requested (not owned;
    // null, the default: nobody is told and nothing else changes).
    IFxEventSink* FxEvents() const { return fxEvents_; }
    void SetFxEvents(IFxEventSink* sink) { fxEvents_ = sink; }

    // The context of the session whose scene holds the object; the scene must
    // belong to one (every session's scene does).
    static FxContext& Of(const SceneObject& object) { return static_cast<FxContext&>(*object.GetScene()->Context()); }
    static FxContext& Of(const Component& component);
    // Null for an object outside every session's scene (a template).
    static FxContext* Find(const SceneObject& object);

private:
    Scene* scene_;
    EffectState effects_;
    Audio* audio_ = nullptr;
    IFxEventSink* fxEvents_ = nullptr;
};

}  // namespace qv
