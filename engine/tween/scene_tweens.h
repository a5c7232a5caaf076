#pragma once
// Tweens of a scene object's transform. Each one has the object as its target
// (TweenManager::Kill(&object) stops them) and is linked to it, so it ends
// silently when the object is destroyed. Start values are read when the tween
// starts, after its delay.
#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace qv {

class SceneObject;
class TweenManager;

// World position; the Vec2 form keeps the object's world z.
Tween MoveTo(TweenManager& tweens, SceneObject& object, Vec3 position, float duration);
Tween MoveTo(TweenManager& tweens, SceneObject& object, Vec2 position, float duration);
// Local position; the Vec2 form keeps the local z.
Tween MoveLocalTo(TweenManager& tweens, SceneObject& object, Vec3 position, float duration);
Tween MoveLocalTo(TweenManager& tweens, SceneObject& object, Vec2 position, float duration);
// One local axis; the other components stay as they are each frame.
Tween MoveLocalXTo(TweenManager& tweens, SceneObject& object, float x, float duration);
Tween MoveLocalYTo(TweenManager& tweens, SceneObject& object, float y, float duration);

// Local scale (signed: a negative component mirrors).
Tween ScaleTo(TweenManager& tweens, SceneObject& object, Vec2 scale, float duration);
Tween ScaleTo(TweenManager& tweens, SceneObject& object, float uniformScale, float duration);
Tween ScaleXTo(TweenManager& tweens, SceneObject& object, float x, float duration);
Tween ScaleYTo(TweenManager& tweens, SceneObject& object, float y, float duration);

// Local z-rotation in degrees, counter-clockwise positive. The angle runs
// straight to `degrees` without wrapping: from 30 to 0 turns back 30°, from 0
// to 360 makes a full turn.
Tween RotateTo(TweenManager& tweens, SceneObject& object, float degrees, float duration);

}  // namespace qv
