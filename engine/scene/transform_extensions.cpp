/*
 * Edits one part of an object's local transform by reading the current value, replacing that part
 * and writing the whole back through SceneObject's setters, which leaves the other parts as they
 * were.
 */
#include "engine/scene/transform_extensions.h"

#include "engine/math/vector_extensions.h"

namespace qv {

void TransformExtensions::SetLocalX(SceneObject& o, float x) {
    Vec3 p = o.LocalPosition();
    p.x = x;
    o.SetLocalPosition(p);
}

void TransformExtensions::SetLocalY(SceneObject& o, float y) {
    Vec3 p = o.LocalPosition();
    p.y = y;
    o.SetLocalPosition(p);
}

void TransformExtensions::SetLocalZ(SceneObject& o, float z) {
    Vec3 p = o.LocalPosition();
    p.z = z;
    o.SetLocalPosition(p);
}

void TransformExtensions::SetScaleX(SceneObject& o, float x) { o.SetLocalScale({x, o.LocalScale().y}); }

void TransformExtensions::SetScaleY(SceneObject& o, float y) { o.SetLocalScale({o.LocalScale().x, y}); }

void TransformExtensions::SetRotation(SceneObject& o, float degrees) { o.SetLocalRotation(degrees); }

// Relative, unlike SetRotation: the sum is wrapped before storing, so repeated turns do not let
// the angle grow without limit.
void TransformExtensions::Rotation(SceneObject& o, float degrees) {
    o.SetLocalRotation(WrapAngleKeepSign(o.LocalRotation() + degrees));
}

void TransformExtensions::SetRotation(SceneObject& o, Vec2i direction) {
    o.SetLocalRotation(static_cast<float>(VectorExtensions::AngleZInt(0.0f, direction)));
}

}  // namespace qv
