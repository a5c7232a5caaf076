#pragma once
// Small show and hide animations for windows, on real time (they run while
// the game is paused). Each first ends the object's running tweens (those
// with the object as target: these helpers and the transform tweens of
// scene_tweens.h), so a window shown again while it hides starts over from
// where it is. Each tween ends with its object. Outside an engine (a scene
// driven by hand) the end value is set at once and the handle is empty.
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace qv {

class CanvasGroup;
class RectLayout;
class SceneObject;

// Scale jumps to `from` and eases to `to`.
Tween PopIn(SceneObject& object, float from = 1.1f, float to = 1.0f, float seconds = 0.25f,
            Ease ease = Ease::OutCubic);
// The group's alpha from where it is to `alpha`.
Tween FadeTo(CanvasGroup& group, float alpha, float seconds = 0.25f, Ease ease = Ease::OutCubic);
// The control's RectLayout position from where it is to `position`.
Tween SlideTo(RectLayout& layout, Vec2 position, float seconds = 0.25f, Ease ease = Ease::OutCubic);
// Ends the object's running show/hide tweens where they are.
void StopShowHide(SceneObject& object);

}  // namespace qv
