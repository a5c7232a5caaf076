#pragma once
// One-component transform edits used throughout the game code.
#include "engine/math/vec.h"
#include "engine/scene/scene_object.h"

namespace qv {

struct TransformExtensions {
    static void SetLocalX(SceneObject& o, float x);
    static void SetLocalY(SceneObject& o, float y);
    static void SetLocalZ(SceneObject& o, float z);
    static void SetScaleX(SceneObject& o, float x);
    static void SetScaleY(SceneObject& o, float y);
    // Sets the local rotation angle.
    static void SetRotation(SceneObject& o, float degrees);
    // Adds to the local rotation angle; the result is taken modulo 360 with its sign kept.
    static void Rotation(SceneObject& o, float degrees);
    // Turns the object to face a grid direction: up 0, left 90, down 180, right -90.
    static void SetRotation(SceneObject& o, Vec2i direction);
};

}  // namespace qv
