#pragma once
// Visual effects by name, from the pools of the asking session (every
// operation takes that session's context). Every effect template (the templates under the key
// "Effects") gets one pool, keyed by the template's name; gameplay asks for an
// effect by name at a point, and each instance goes back to the pool of its
// own name when it is done. The named operations below are the only effect
// names the game uses, each with its sound cue.
//
// The player's effects setting gates Show: with effects off the gated
// operations show nothing (their cues still play), while ShowAlways shows
// whatever the setting (death, level complete, the wall dagger's path). The
// settings layer drives the gate with SetEnabled or SetEnabledSource.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/base_pool.h"
#include "engine/scene/template_set.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "fx/base_effect.h"

namespace qv {

class Assets;
class FxContext;
class PathRenderer;

class Effect {
public:
    // The template key and the pool names used by the game.
    static constexpr std::string_view TemplateKey = "Effects";
    static constexpr std::string_view StarName = "StarEffect";
    static constexpr std::string_view DestructibleName = "DestructibleEffect";
    static constexpr std::string_view AsteroidName = "AsteroidEffect";
    static constexpr std::string_view JumpName = "JumpEffect";
    static constexpr std::string_view TeleportName = "TeleportEffect";
    static constexpr std::string_view DieName = "DieEffect";
    static constexpr std::string_view PathName = "PathRenderer";
    static constexpr std::string_view PathLineName = "PathLineRenderer";
    static constexpr std::string_view LevelCompleteName = "LevelCompleteEffect";
    // Instances pre-created per pool during the splash.
    static constexpr size_t WarmUpCount = 5;

    // Builds the effect templates of "Templates/Effects.json" and one pool per
    // template in `scene`, replacing any earlier pools. False (logged) when the
    // templates cannot be read or built. The pools hand out objects of
    // `scene`: Unload before that scene goes away.
    static bool Load(FxContext& ctx, const Assets& assets);
    // The same from the template document's text.
    static bool Load(FxContext& ctx, std::string_view templatesJson);
    // The same from built templates, whose object trees the service keeps. A
    // template without an effect component is logged and gets no pool.
    static bool Load(FxContext& ctx, TemplateSet templates);
    // Forgets the pools and templates (the instances stay in their scene).
    static void Unload(FxContext& ctx);

    // Waits, checking once per frame, until a pool exists; then pre-creates
    // WarmUpCount instances in each pool (in name order), one frame between
    // two pools. Completes with true once the last pool is warm.
    static Task<bool> Pooling(FxContext& ctx, CancellationToken token = {});

    static BasePool<BaseEffect>* Pool(FxContext& ctx, std::string_view name);
    static size_t PoolCount(const FxContext& ctx);
    // The pool names in order.
    static std::vector<std::string> PoolNames(const FxContext& ctx);

    // The player's effects setting: a fixed flag (on at start) or, when a
    // source is set, whatever the source answers at each Show.
    static bool IsEnabled(const FxContext& ctx);
    static void SetEnabled(FxContext& ctx, bool enabled);
    // An empty source falls back to the flag.
    static void SetEnabledSource(FxContext& ctx, std::function<bool()> source);

    // ShowAlways when effects are enabled; otherwise nothing and null.
    static BaseEffect* Show(FxContext& ctx, std::string_view name, Vec2 position);
    // An instance from the pool `name`, placed at (position, depth 0) and
    // played. An unknown name logs "Effect not found : " and the name, and
    // gives null.
    static BaseEffect* ShowAlways(FxContext& ctx, std::string_view name, Vec2 position);
    // An instance from the pool `name`, neither placed nor played.
    static BaseEffect* Obtain(FxContext& ctx, std::string_view name);
    // Deactivates the effect, detaches it and returns it to the pool named
    // after it (an effect whose name matches no pool is only deactivated).
    static void Release(FxContext& ctx, BaseEffect* effect);

    // The named operations. Each returns the effect shown, or null.
    static BaseEffect* Star(FxContext& ctx, Vec2 position);
    static BaseEffect* Destructible(FxContext& ctx, Vec2 position);
    static BaseEffect* Asteroid(FxContext& ctx, Vec2 position);
    // Behind a launcher: one cell back from its position against its
    // direction, turned to face that direction. `parent` is anything with
    // Position() and Direction() (float or grid vectors).
    template <typename Parent>
        requires requires(const Parent& p) {
            p.Position();
            p.Direction();
        }
    static BaseEffect* Shoot(FxContext& ctx, const Parent& parent) {
        return ShootBehind(ctx, ToVec2(parent.Position()), ToVec2(parent.Direction()));
    }
    // At `position`, turned by the whole-degree angle of `direction` from up.
    static BaseEffect* Shoot(FxContext& ctx, Vec2 position, Vec2 direction);
    static void Wallslide(FxContext& ctx);
    static void Ability(FxContext& ctx);
    // With effects enabled, its x scale is set to `scale`.
    static BaseEffect* Teleport(FxContext& ctx, Vec2 position, float scale);
    static BaseEffect* Die(FxContext& ctx, Vec2 position);
    // A path renderer at the origin, shown whatever the setting.
    static PathRenderer* Path(FxContext& ctx);
    static BaseEffect* LevelComplete(FxContext& ctx, Vec2 position);

    // The whole-degree angle of `direction` from up (counter-clockwise
    // positive, ties to even; 0 for a zero vector).
    static float AngleFromUp(Vec2 direction);

private:
    static Vec2 ToVec2(Vec2 v) { return v; }
    static Vec2 ToVec2(Vec2i v) { return v.ToFloat(); }
    static Vec2 ToVec2(Vec3 v) { return v.XY(); }
    static BaseEffect* ShootBehind(FxContext& ctx, Vec2 position, Vec2 direction);
};

}  // namespace qv
