#include "fx/effect.h"

#include "engine/assets/assets.h"
#include "engine/assets/template_builder.h"
#include "engine/log/log.h"
#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"
#include "engine/scene/scene.h"
#include "engine/task/waits.h"
#include "fx/audio.h"
#include "fx/effect_templates.h"
#include "fx/path_renderer.h"

namespace qv {

struct Effect::State {
    TemplateSet templates;
    std::map<std::string, std::unique_ptr<BasePool<BaseEffect>>, std::less<>> pools;
    bool enabled = true;
    std::function<bool()> enabledSource;
};

Effect::State& Effect::Get() {
    static State state;
    return state;
}

bool Effect::Load(Scene& scene, const Assets& assets) {
    auto text = assets.LoadText("Assets/Templates/Effects.json");
    if (!text.Ok()) {
        Log::Errorf("Effect: ", text.Error());
        return false;
    }
    return Load(scene, std::string_view(text.Value()));
}

bool Effect::Load(Scene& scene, std::string_view templatesJson) {
    TemplateBuilder builder;
    RegisterEffectMembers(builder);
    auto built = builder.Build(templatesJson, "Templates/Effects.json");
    if (!built.Ok()) {
        Log::Errorf("Effect: ", built.Error());
        Unload();
        return false;
    }
    return Load(scene, std::move(built.Value()));
}

bool Effect::Load(Scene& scene, TemplateSet templates) {
    Unload();
    State& s = Get();
    s.templates = std::move(templates);
    for (const SceneObject* t : s.templates.All()) {
        // Templates stand alone and are only ever cloned; the pool holds the
        // prototype's effect part.
        auto* proto = const_cast<SceneObject*>(t);
        auto* effect = proto->GetComponent<BaseEffect>();
        if (effect == nullptr) {
            Log::Errorf("Effect template has no effect : ", proto->Name());
            continue;
        }
        s.pools.emplace(proto->Name(), std::make_unique<BasePool<BaseEffect>>(scene, *effect));
    }
    return true;
}

void Effect::Unload() {
    State& s = Get();
    s.pools.clear();
    s.templates = TemplateSet{};
}

Task<bool> Effect::Pooling(CancellationToken token) {
    while (Get().pools.empty()) co_await Tasks::NextFrame(token);
    const std::vector<std::string> names = PoolNames();
    for (size_t n = 0; n < names.size(); ++n) {
        // The frame between two pools spreads the cost of creating instances.
        if (n > 0) co_await Tasks::NextFrame(token);
        if (BasePool<BaseEffect>* pool = Pool(names[n])) {
            std::vector<BaseEffect*> warm;
            for (size_t i = 0; i < WarmUpCount; ++i) warm.push_back(&pool->Obtain(nullptr));
            for (BaseEffect* e : warm) Release(e);
        }
    }
    co_return true;
}

BasePool<BaseEffect>* Effect::Pool(std::string_view name) {
    State& s = Get();
    auto it = s.pools.find(name);
    return it == s.pools.end() ? nullptr : it->second.get();
}

size_t Effect::PoolCount() { return Get().pools.size(); }

std::vector<std::string> Effect::PoolNames() {
    std::vector<std::string> names;
    for (const auto& [name, pool] : Get().pools) names.push_back(name);
    return names;
}

bool Effect::IsEnabled() {
    const State& s = Get();
    return s.enabledSource ? s.enabledSource() : s.enabled;
}

void Effect::SetEnabled(bool enabled) { Get().enabled = enabled; }

void Effect::SetEnabledSource(std::function<bool()> source) { Get().enabledSource = std::move(source); }

BaseEffect* Effect::Show(std::string_view name, Vec2 position) {
    if (!IsEnabled()) return nullptr;
    return ShowAlwasy(name, position);
}

BaseEffect* Effect::ShowAlwasy(std::string_view name, Vec2 position) {
    BaseEffect* effect = Obtain(name);
    if (effect == nullptr) return nullptr;
    effect->Object().SetPosition(Vec3{position, 0.0f});
    effect->Play();
    return effect;
}

BaseEffect* Effect::Obtain(std::string_view name) {
    BasePool<BaseEffect>* pool = Pool(name);
    if (pool == nullptr) {
        Log::Errorf("Effect not found : ", name);
        return nullptr;
    }
    return &pool->Obtain(nullptr);
}

void Effect::Release(BaseEffect* effect) {
    if (effect == nullptr) return;
    SceneObject& object = effect->Object();
    object.SetActive(false);
    if (object.Parent() != nullptr) object.SetParent(nullptr);
    if (BasePool<BaseEffect>* pool = Pool(object.Name())) pool->Recycle(effect, true);
}

float Effect::AngleFromUp(Vec2 direction) {
    return RoundHalfEven(VectorExtensions::AngleZ(Vec2::Up(), direction));
}

BaseEffect* Effect::Star(Vec2 position) {
    Audio::Star();
    return Show(StarName, position);
}

BaseEffect* Effect::Destructible(Vec2 position) { return Show(DestructibleName, position); }

BaseEffect* Effect::Asteroid(Vec2 position) { return Show(AsteroidName, position); }

BaseEffect* Effect::ShootBehind(Vec2 position, Vec2 direction) {
    Audio::Jump();
    BaseEffect* effect = Show(JumpName, position - direction);
    if (effect != nullptr) effect->Object().SetRotation(AngleFromUp(direction));
    return effect;
}

BaseEffect* Effect::Shoot(Vec2 position, Vec2 direction) {
    Audio::Jump();
    BaseEffect* effect = Show(JumpName, position);
    if (effect != nullptr) effect->Object().SetRotation(AngleFromUp(direction));
    return effect;
}

void Effect::Wallslide() { Audio::Jump(); }

void Effect::Ability() { Audio::Jump(); }

BaseEffect* Effect::Teleport(Vec2 position, float scale) {
    Audio::Jump();
    BaseEffect* effect = Show(TeleportName, position);
    if (effect != nullptr) {
        SceneObject& object = effect->Object();
        object.SetLocalScale({scale, object.LocalScale().y});
    }
    return effect;
}

BaseEffect* Effect::Die(Vec2 position) {
    Audio::Die();
    return ShowAlwasy(DieName, position);
}

PathRenderer* Effect::Path() {
    BaseEffect* effect = ShowAlwasy(PathName, Vec2::Zero());
    auto* path = dynamic_cast<PathRenderer*>(effect);
    if (effect != nullptr && path == nullptr) {
        Log::Errorf("Effect is not a path renderer : ", PathName);
        Release(effect);
    }
    return path;
}

BaseEffect* Effect::LevelComplete(Vec2 position) { return ShowAlwasy(LevelCompleteName, position); }

}  // namespace qv
