/*
 * Builds transform tweens from a getter, a setter, an end value and a duration. The shortcuts pass
 * these to TweenManager::To and send the resulting tween through Bind, which keys it to the object
 * and ties it to the object's lifetime. The value type of the lambdas decides what is
 * interpolated: a whole vector, one axis or an angle. The single-axis forms read the other
 * components again at each write, so they do not restore stale values.
 */
#include "engine/tween/scene_tweens.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace qv {

namespace {

// The getters and setters hold a raw pointer: the link ends the tween before
// any of them could run on a destroyed object.
Tween Bind(Tween tween, SceneObject& object) {
    // Two separate ties: the target is the key that Kill(&object) matches, and the link is what
    // ends the tween with the object.
    tween.SetTarget(&object).LinkTo(object);
    return tween;
}

}  // namespace

Tween MoveTo(TweenManager& tweens, SceneObject& object, Vec3 position, float duration) {
    // The lambdas copy this pointer, as they run in later updates, after this call has returned.
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->Position(); }, [o](Vec3 v) { o->SetPosition(v); }, position, duration),
                object);
}

// Only x and y are read and interpolated, so no z value is captured at the start.
Tween MoveTo(TweenManager& tweens, SceneObject& object, Vec2 position, float duration) {
    SceneObject* o = &object;
    return Bind(
        tweens.To([o] { return o->Position().XY(); }, [o](Vec2 v) { o->SetPosition(v); }, position, duration),
        object);
}

Tween MoveLocalTo(TweenManager& tweens, SceneObject& object, Vec3 position, float duration) {
    SceneObject* o = &object;
    return Bind(
        tweens.To([o] { return o->LocalPosition(); }, [o](Vec3 v) { o->SetLocalPosition(v); }, position, duration),
        object);
}

Tween MoveLocalTo(TweenManager& tweens, SceneObject& object, Vec2 position, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalPosition().XY(); }, [o](Vec2 v) { o->SetLocalPosition(v); },
                          position, duration),
                object);
}

Tween MoveLocalXTo(TweenManager& tweens, SceneObject& object, float x, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalPosition().x; },
                          [o](float v) {
                              // Reading the position at each write lets a MoveLocalYTo on the same
                              // object run beside this tween without either undoing the other.
                              Vec3 p = o->LocalPosition();
                              p.x = v;
                              o->SetLocalPosition(p);
                          },
                          x, duration),
                object);
}

Tween MoveLocalYTo(TweenManager& tweens, SceneObject& object, float y, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalPosition().y; },
                          [o](float v) {
                              Vec3 p = o->LocalPosition();
                              p.y = v;
                              o->SetLocalPosition(p);
                          },
                          y, duration),
                object);
}

Tween ScaleTo(TweenManager& tweens, SceneObject& object, Vec2 scale, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalScale(); }, [o](Vec2 v) { o->SetLocalScale(v); }, scale, duration),
                object);
}

// One tween drives both axes, so Kill counts it once. Axes that start unequal still both end at
// uniformScale.
Tween ScaleTo(TweenManager& tweens, SceneObject& object, float uniformScale, float duration) {
    return ScaleTo(tweens, object, Vec2{uniformScale, uniformScale}, duration);
}

// The setter takes y from the current scale, so a ScaleYTo can run at the same time.
Tween ScaleXTo(TweenManager& tweens, SceneObject& object, float x, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalScale().x; },
                          [o](float v) { o->SetLocalScale(Vec2{v, o->LocalScale().y}); }, x, duration),
                object);
}

Tween ScaleYTo(TweenManager& tweens, SceneObject& object, float y, float duration) {
    SceneObject* o = &object;
    return Bind(tweens.To([o] { return o->LocalScale().y; },
                          [o](float v) { o->SetLocalScale(Vec2{o->LocalScale().x, v}); }, y, duration),
                object);
}

// The angle is interpolated as a plain number: halfway from 30 to 0 at linear ease is 15, and from
// 0 to 360 it is 180.
Tween RotateTo(TweenManager& tweens, SceneObject& object, float degrees, float duration) {
    SceneObject* o = &object;
    return Bind(
        tweens.To([o] { return o->LocalRotation(); }, [o](float v) { o->SetLocalRotation(v); }, degrees, duration),
        object);
}

}  // namespace qv
