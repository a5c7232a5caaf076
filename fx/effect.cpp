/*
 * Builds one pool per effect template and serves requests for effects from those pools. Operations
 * with a sound request the cue first, then go through Show or ShowAlways to Obtain, which finds
 * the pool by name; Release sends an instance back by its object's name. Pools, templates and the
 * on/off gate live in the context's effect state. Load has to come first, since a request without
 * a matching pool gives null.
 */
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
#include "fx/fx_context.h"
#include "fx/path_renderer.h"

namespace qv {

bool Effect::Load(FxContext& ctx, const Assets& assets) {
    // A failed read returns before the current pools are touched, whereas templates that fail to
    // build unload them.
    auto text = assets.LoadText("Assets/Templates/Effects.json");
    if (!text.Ok()) {
        Log::Errorf("Effect: ", text.Error());
        return false;
    }
    return Load(ctx, std::string_view(text.Value()));
}

bool Effect::Load(FxContext& ctx, std::string_view templatesJson) {
    TemplateBuilder builder;
    RegisterEffectMembers(builder);
    auto built = builder.Build(templatesJson, "Templates/Effects.json");
    if (!built.Ok()) {
        Log::Errorf("Effect: ", built.Error());
        Unload(ctx);
        return false;
    }
    return Load(ctx, std::move(built.Value()));
}

bool Effect::Load(FxContext& ctx, TemplateSet templates) {
    // The old pools go first, then the new set moves into the session state before the loop, so
    // that the pools are made from prototypes the state keeps alive.
    Unload(ctx);
    FxContext::EffectState& s = ctx.Effects();
    Scene& scene = ctx.GetScene();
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
        // Emplace keeps an existing key, so with two templates of one name the first keeps the
        // pool.
        s.pools.emplace(proto->Name(), std::make_unique<BasePool<BaseEffect>>(scene, *effect));
    }
    return true;
}

void Effect::Unload(FxContext& ctx) {
    FxContext::EffectState& s = ctx.Effects();
    // Pools are cleared before the templates because they refer to the templates' effect
    // components.
    s.pools.clear();
    s.templates = TemplateSet{};
}

Task<bool> Effect::Pooling(FxContext& ctx, CancellationToken token) {
    while (ctx.Effects().pools.empty()) co_await Tasks::NextFrame(token);
    // The names are copied and each pool is looked up again after the wait, because a Load or
    // Unload between frames would invalidate iterators and pool pointers.
    const std::vector<std::string> names = PoolNames(ctx);
    for (size_t n = 0; n < names.size(); ++n) {
        // The frame between two pools spreads the cost of creating instances.
        if (n > 0) co_await Tasks::NextFrame(token);
        if (BasePool<BaseEffect>* pool = Pool(ctx, names[n])) {
            std::vector<BaseEffect*> warm;
            // All instances are taken before the first is released; releasing inside this loop
            // would let the pool hand the same one out again instead of creating five.
            for (size_t i = 0; i < WarmUpCount; ++i) warm.push_back(&pool->Obtain(nullptr));
            for (BaseEffect* e : warm) Release(ctx, e);
        }
    }
    co_return true;
}

BasePool<BaseEffect>* Effect::Pool(FxContext& ctx, std::string_view name) {
    FxContext::EffectState& s = ctx.Effects();
    auto it = s.pools.find(name);
    return it == s.pools.end() ? nullptr : it->second.get();
}

size_t Effect::PoolCount(const FxContext& ctx) { return ctx.Effects().pools.size(); }

std::vector<std::string> Effect::PoolNames(const FxContext& ctx) {
    std::vector<std::string> names;
    for (const auto& [name, pool] : ctx.Effects().pools) names.push_back(name);
    return names;
}

bool Effect::IsEnabled(const FxContext& ctx) {
    const FxContext::EffectState& s = ctx.Effects();
    // A source, when set, wins over the flag, so SetEnabled shows no effect until the source is
    // cleared.
    return s.enabledSource ? s.enabledSource() : s.enabled;
}

void Effect::SetEnabled(FxContext& ctx, bool enabled) { ctx.Effects().enabled = enabled; }

void Effect::SetEnabledSource(FxContext& ctx, std::function<bool()> source) {
    ctx.Effects().enabledSource = std::move(source);
}

BaseEffect* Effect::Show(FxContext& ctx, std::string_view name, Vec2 position) {
    if (!IsEnabled(ctx)) return nullptr;
    return ShowAlways(ctx, name, position);
}

BaseEffect* Effect::ShowAlways(FxContext& ctx, std::string_view name, Vec2 position) {
    BaseEffect* effect = Obtain(ctx, name);
    if (effect == nullptr) return nullptr;
    effect->Object().SetPosition(Vec3{position, 0.0f});
    // Play comes after the placing because an effect starts from where its object stands. The
    // event sink hears only of effects that were really shown.
    effect->Play();
    if (IFxEventSink* events = ctx.FxEvents()) events->OnEffectShown(name, position);
    return effect;
}

BaseEffect* Effect::Obtain(FxContext& ctx, std::string_view name) {
    BasePool<BaseEffect>* pool = Pool(ctx, name);
    if (pool == nullptr) {
        Log::Errorf("Effect not found : ", name);
        return nullptr;
    }
    return &pool->Obtain(nullptr);
}

void Effect::Release(FxContext& ctx, BaseEffect* effect) {
    if (effect == nullptr) return;
    SceneObject& object = effect->Object();
    object.SetActive(false);
    if (object.Parent() != nullptr) object.SetParent(nullptr);
    // The object's name is the only link back to the pool, so renaming a live instance would keep
    // it from returning.
    if (BasePool<BaseEffect>* pool = Pool(ctx, object.Name())) pool->Recycle(effect, true);
}

float Effect::AngleFromUp(Vec2 direction) {
    // Up (0, 1) gives 0, left (-1, 0) gives 90 and right (1, 0) gives -90.
    return RoundHalfEven(VectorExtensions::AngleZ(Vec2::Up(), direction));
}

BaseEffect* Effect::Star(FxContext& ctx, Vec2 position) {
    Audio::Star(ctx);
    return Show(ctx, StarName, position);
}

BaseEffect* Effect::Destructible(FxContext& ctx, Vec2 position) { return Show(ctx, DestructibleName, position); }

BaseEffect* Effect::Asteroid(FxContext& ctx, Vec2 position) { return Show(ctx, AsteroidName, position); }

BaseEffect* Effect::ShootBehind(FxContext& ctx, Vec2 position, Vec2 direction) {
    Audio::Jump(ctx);
    // A launcher at (5, 3) facing (1, 0) shows the effect at (4, 3), turned by -90 degrees.
    BaseEffect* effect = Show(ctx, JumpName, position - direction);
    if (effect != nullptr) effect->Object().SetRotation(AngleFromUp(direction));
    return effect;
}

BaseEffect* Effect::Shoot(FxContext& ctx, Vec2 position, Vec2 direction) {
    Audio::Jump(ctx);
    BaseEffect* effect = Show(ctx, JumpName, position);
    // Both shoot operations share the jump pool, so each sets the rotation anew and a reused
    // instance does not keep its last angle.
    if (effect != nullptr) effect->Object().SetRotation(AngleFromUp(direction));
    return effect;
}

void Effect::Wallslide(FxContext& ctx) { Audio::Jump(ctx); }

void Effect::Ability(FxContext& ctx) { Audio::Jump(ctx); }

BaseEffect* Effect::Teleport(FxContext& ctx, Vec2 position, float scale) {
    Audio::Jump(ctx);
    BaseEffect* effect = Show(ctx, TeleportName, position);
    if (effect != nullptr) {
        SceneObject& object = effect->Object();
        // Only x is replaced; y keeps the value the instance already has.
        object.SetLocalScale({scale, object.LocalScale().y});
    }
    return effect;
}

BaseEffect* Effect::Die(FxContext& ctx, Vec2 position) {
    Audio::Die(ctx);
    return ShowAlways(ctx, DieName, position);
}

PathRenderer* Effect::Path(FxContext& ctx) {
    BaseEffect* effect = ShowAlways(ctx, PathName, Vec2::Zero());
    auto* path = dynamic_cast<PathRenderer*>(effect);
    // A missing pool has already been logged by Obtain, so this covers just an instance of the
    // wrong type, which goes back to its pool rather than staying shown with no one holding it.
    if (effect != nullptr && path == nullptr) {
        Log::Errorf("Effect is not a path renderer : ", PathName);
        Release(ctx, effect);
    }
    return path;
}

BaseEffect* Effect::LevelComplete(FxContext& ctx, Vec2 position) { return ShowAlways(ctx, LevelCompleteName, position); }

}  // namespace qv
