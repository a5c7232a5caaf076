/*
 * Starts the show and hide tweens of windows: a scale pop, an alpha fade and a position slide.
 * They share one path: find the object's engine, end the tweens that have the object as target,
 * then start a new one on real time. The object is the shared key, so starting a slide also ends a
 * fade still running on the same object.
 */
#include "ui/toolkit/show_hide.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/scene_tweens.h"
#include "engine/tween/tween_manager.h"
#include "ui/toolkit/canvas_group.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// Ends the object's tweens as a side effect, so it must run before the new tween is made. Null
// means no engine was found.
TweenManager* TweensOf(SceneObject& object) {
    Engine* engine = Engine::Of(object);
    if (engine == nullptr) return nullptr;
    engine->Tweens().Kill(&object);
    return &engine->Tweens();
}

}  // namespace

Tween PopIn(SceneObject& object, float from, float to, float seconds, Ease ease) {
    TweenManager* tweens = TweensOf(object);
    if (tweens == nullptr) {
        object.SetLocalScale({to, to});
        return {};
    }
    object.SetLocalScale({from, from});
    return ScaleTo(*tweens, object, to, seconds).SetEase(ease).SetRealTime();
}

Tween FadeTo(CanvasGroup& group, float alpha, float seconds, Ease ease) {
    if (!group.HasObject()) {
        group.SetAlpha(alpha);
        return {};
    }
    SceneObject& object = group.Object();
    TweenManager* tweens = TweensOf(object);
    if (tweens == nullptr) {
        group.SetAlpha(alpha);
        return {};
    }
    // The lambdas hold a bare pointer to the group, so the tween is linked to the object and ends
    // with it.
    CanvasGroup* g = &group;
    return tweens->To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, seconds)
        .SetEase(ease)
        .SetRealTime()
        .SetTarget(&object)
        .LinkTo(object);
}

Tween SlideTo(RectLayout& layout, Vec2 position, float seconds, Ease ease) {
    if (!layout.HasObject()) {
        layout.SetPosition(position);
        return {};
    }
    SceneObject& object = layout.Object();
    TweenManager* tweens = TweensOf(object);
    if (tweens == nullptr) {
        layout.SetPosition(position);
        return {};
    }
    RectLayout* l = &layout;
    return tweens->To([l] { return l->Position(); }, [l](Vec2 p) { l->SetPosition(p); }, position, seconds)
        .SetEase(ease)
        .SetRealTime()
        .SetTarget(&object)
        .LinkTo(object);
}

void StopShowHide(SceneObject& object) {
    if (Engine* engine = Engine::Of(object)) engine->Tweens().Kill(&object);
}

}  // namespace qv
